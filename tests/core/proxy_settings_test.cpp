// SPDX-License-Identifier: MIT

#include "core/proxy_settings.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

TEST(ParseProxyAddress, ReadsSchemeCredentialsHostAndPort) {
  struct Case {
    const char* text;
    ProxyKind kind;
    const char* host;
    int port;
    const char* user;
    const char* password;
  };
  const Case cases[] = {
      {"proxy:3128", ProxyKind::Http, "proxy", 3128, "", ""},
      {"http://proxy:3128/", ProxyKind::Http, "proxy", 3128, "", ""},
      {"HTTP://proxy.lan:8080", ProxyKind::Http, "proxy.lan", 8080, "", ""},
      {"http://proxy", ProxyKind::Http, "proxy", 80, "", ""},
      {"socks5://127.0.0.1:1080", ProxyKind::Socks5, "127.0.0.1", 1080, "", ""},
      {"SOCKS5H://gate", ProxyKind::Socks5, "gate", 1080, "", ""},
      {"http://user:secret@proxy:8080/", ProxyKind::Http, "proxy", 8080, "user", "secret"},
      {"user:p%40ss%3Aw@proxy:8080", ProxyKind::Http, "proxy", 8080, "user", "p@ss:w"},
      {"http://us%65r:a@b@proxy:1", ProxyKind::Http, "proxy", 1, "user", "a@b"},
      {"http://user@proxy:1", ProxyKind::Http, "proxy", 1, "user", ""},
      {"http://[::1]:3128", ProxyKind::Http, "::1", 3128, "", ""},
      {"[fe80::1]", ProxyKind::Http, "fe80::1", 80, "", ""},
  };
  for (const Case& c : cases) {
    const std::optional<ProxyServer> server = parseProxyAddress(c.text);
    ASSERT_TRUE(server) << c.text;
    EXPECT_EQ(server->kind, c.kind) << c.text;
    EXPECT_EQ(server->host, c.host) << c.text;
    EXPECT_EQ(server->port, c.port) << c.text;
    EXPECT_EQ(server->user, c.user) << c.text;
    EXPECT_EQ(server->password, c.password) << c.text;
  }
}

TEST(ParseProxyAddress, RefusesWhatItCannotRead) {
  for (const char* text : {"",
                           "http://",
                           "https://proxy:3128",
                           "socks4://proxy:1080",
                           "ftp://proxy",
                           "proxy:",
                           "proxy:abc",
                           "proxy:0",
                           "proxy:65536",
                           "proxy:-1",
                           "proxy:80x",
                           "proxy:3128/path",
                           "pro xy:3128",
                           "proxy;other:1",
                           "@proxy:1",
                           ":secret@proxy:1",
                           "user:%zz@proxy:1",
                           "[::1",
                           "[::1]x",
                           "[]:1",
                           "http=web:3128;ftp=files:21"})
    EXPECT_FALSE(parseProxyAddress(text)) << text;
}

TEST(IsExemptFromProxy, MatchesHostSuffixesAndTheWildcard) {
  struct Case {
    const char* host;
    const char* noProxy;
    bool exempt;
  };
  const Case cases[] = {
      {"example.com", "*", true},
      {"example.com", "", false},
      {"example.com", "example.com", true},
      {"www.Example.COM", "example.com", true},
      {"www.example.com", ".example.com", true},
      {"example.com", ".example.com", true},
      {"badexample.com", "example.com", false},
      {"example.com", "www.example.com", false},
      {"updates.lan", "localhost, .lan", true},
      {"updates.lan", "localhost .lan", true},
      {"127.0.0.1", "127.0.0.1", true},
      {"127.0.0.1", "0.0.1", false},
      {"::1", "[::1]", true},
      {"host", ",,", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isExemptFromProxy(c.host, c.noProxy), c.exempt)
        << c.host << " / no_proxy=" << c.noProxy;
}

TEST(ChooseProxy, TakesTheVariableOfTheSchemeUnlessExempt) {
  const ProxyVariables variables{"http://plain:3128", "socks5://secure:1080", "intra.lan"};
  const ProxyChoice http = chooseProxy("http", "example.com", variables);
  ASSERT_TRUE(http.server);
  EXPECT_EQ(http.server->host, "plain");
  const ProxyChoice https = chooseProxy("HTTPS", "example.com", variables);
  ASSERT_TRUE(https.server);
  EXPECT_EQ(https.server->host, "secure");
  EXPECT_EQ(https.server->kind, ProxyKind::Socks5);
  EXPECT_FALSE(chooseProxy("https", "www.intra.lan", variables).server);
  EXPECT_FALSE(chooseProxy("ftp", "example.com", variables).server);

  const ProxyChoice none = chooseProxy("https", "example.com", {"http://plain:3128", "", ""});
  EXPECT_FALSE(none.server);
  EXPECT_FALSE(none.unreadable);
  const ProxyChoice unreadable = chooseProxy("http", "example.com", {"http://u:p@proxy:x", "", ""});
  EXPECT_FALSE(unreadable.server);
  EXPECT_TRUE(unreadable.unreadable);
  EXPECT_FALSE(chooseProxy("http", "example.com", {"http://u:p@proxy:x", "", "*"}).unreadable);
}

} // namespace
} // namespace zr
