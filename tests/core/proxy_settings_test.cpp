#include "core/proxy_settings.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

TEST(ParseProxyServer, TakesTheHttpEntryOrElseTheFirstEntry) {
  struct Case {
    const char* text;
    const char* host;
    int port;
  };
  const Case cases[] = {
      {"proxy:8080", "proxy", 8080},
      {"http=web:3128;ftp=files:21", "web", 3128},
      {"ftp=files:21;http=web:3128", "web", 3128},
      {"ftp=files:21;https=secure:443", "ftp=files", 21},
      {"proxy", "proxy", 0},
      {"proxy:abc", "proxy", 0},
      {"proxy:", "proxy", 0},
      {"proxy:80x", "proxy", 0},
      {"proxy:70000", "proxy", 0},
      {"proxy:-1", "proxy", 0},
      {"", "", 0},
      {"http=", "", 0},
      {"HTTP=web:3128", "HTTP=web", 3128},
  };
  for (const Case& c : cases) {
    const ProxyServer server = parseProxyServer(c.text);
    EXPECT_EQ(server.host, c.host) << c.text;
    EXPECT_EQ(server.port, c.port) << c.text;
  }
}

TEST(ProxyFlagsEnabled, OnlyAManualProxyOrAScriptEnablesIt) {
  EXPECT_TRUE(proxyFlagsEnabled(kProxyTypeProxy));
  EXPECT_TRUE(proxyFlagsEnabled(kProxyTypeAutoProxyUrl));
  EXPECT_TRUE(proxyFlagsEnabled(kProxyTypeDirect | kProxyTypeProxy));
  EXPECT_FALSE(proxyFlagsEnabled(kProxyTypeDirect));
  EXPECT_FALSE(proxyFlagsEnabled(kProxyTypeAutoDetect));
  EXPECT_FALSE(proxyFlagsEnabled(kProxyTypeDirect | kProxyTypeAutoDetect));
  EXPECT_FALSE(proxyFlagsEnabled(0));
}

TEST(ProxySettingsFromEnvironment, ReadsTheUsualVariableForms) {
  struct Case {
    const char* httpProxy;
    const char* host;
    int port;
    bool enabled;
  };
  const Case cases[] = {
      {"", "", 0, false},
      {"proxy:3128", "proxy", 3128, true},
      {"http://proxy:3128/", "proxy", 3128, true},
      {"HTTP://proxy:3128", "proxy", 3128, true},
      {"http://user:secret@proxy:8080/", "proxy", 8080, true},
      {"http://proxy", "proxy", 0, true},
      {"http://", "", 0, false},
  };
  for (const Case& c : cases) {
    const ProxySettings settings = proxySettingsFromEnvironment(c.httpProxy, "localhost,.lan");
    EXPECT_EQ(settings.host, c.host) << c.httpProxy;
    EXPECT_EQ(settings.port, c.port) << c.httpProxy;
    EXPECT_EQ(settings.enabled, c.enabled) << c.httpProxy;
    EXPECT_EQ(settings.bypass, "localhost,.lan") << c.httpProxy;
  }
}

} // namespace
} // namespace zr
