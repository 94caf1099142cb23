/*
 * Gives update tests a signing key and a site under their control. TestSigningKey hands out a raw
 * public key and signatures that match it. LocalUpdateSite runs a Python server as a child
 * process, with its certificate, content, routes and request log in one temporary directory. Its
 * constructor waits for the server's first output line, which carries the port, so host and url
 * can be used once it returns.
 */
#pragma once
// What the update tests need around the code under test: a throw-away Ed25519 key
// pair made at test time, and a local HTTPS server (test CA and certificate made at
// test time) standing in for the maker's site.
#include <openssl/evp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace ombrivel::testing {

class TestSigningKey {
 public:
  TestSigningKey() {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY_keygen_init(ctx);
    EVP_PKEY_keygen(ctx, &key_);
    EVP_PKEY_CTX_free(ctx);
  }
  ~TestSigningKey() { EVP_PKEY_free(key_); }
  std::string publicKey() const {
    // A raw Ed25519 public key is 32 bytes; n gives the buffer's size and receives the length
    // written.
    std::string raw(32, '\0');
    size_t n = raw.size();
    EVP_PKEY_get_raw_public_key(key_, reinterpret_cast<unsigned char*>(raw.data()), &n);
    return raw;
  }
  std::string sign(const std::string& data) const {
    std::string sig(64, '\0');
    size_t n = sig.size();
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    // The digest is null because Ed25519 does its own hashing; it also takes the whole message in
    // one EVP_DigestSign call, giving 64 bytes.
    EVP_DigestSignInit(md, nullptr, nullptr, nullptr, key_);
    EVP_DigestSign(md, reinterpret_cast<unsigned char*>(sig.data()), &n,
                   reinterpret_cast<const unsigned char*>(data.data()), data.size());
    EVP_MD_CTX_free(md);
    return sig;
  }

 private:
  EVP_PKEY* key_ = nullptr;
};

inline void writeFile(const std::string& path, const std::string& content) {
  // The temporary stream closes at the end of the statement, so the content is written out before
  // the function returns.
  std::ofstream(path, std::ios::binary) << content;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Serves `root()` over HTTPS on 127.0.0.1, plus the special answers of `routes`.
class LocalUpdateSite {
 public:
  explicit LocalUpdateSite(const std::string& routesJson = "{}") {
    const std::string support = std::string(OMBRIVEL_SOURCE_DIR) + "/tests/unit/support/";
    if (std::system((support + "make_test_ca.sh " + dir_.path()).c_str()) != 0) std::abort();
    // The server gets its files by path, so they are made before the fork.
    std::filesystem::create_directories(root());
    writeFile(dir_.file("routes.json"), routesJson);
    int out[2];
    if (pipe(out) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      // The child's standard output becomes the pipe; with -u Python does not hold the port line
      // back in a buffer.
      dup2(out[1], 1);
      close(out[0]);
      execlp("python3", "python3", "-u", (support + "update_server.py").c_str(), "--root", root().c_str(), "--cert",
             dir_.file("server.pem").c_str(), "--key", dir_.file("server.key").c_str(), "--routes",
             dir_.file("routes.json").c_str(), "--log", dir_.file("requests.log").c_str(), nullptr);
      // Reached only if exec failed; _exit skips the exit handlers and stream buffers copied from
      // the test process.
      _exit(127);
    }
    // With the parent's write end closed, a server that dies early ends the read below instead of
    // blocking it.
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    port_ = std::atoi(line.c_str());
  }
  ~LocalUpdateSite() {
    // A pid of -1 would make kill signal every process it may reach. Waiting then ensures the
    // server is gone before dir_ is removed.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path) const { return "https://" + host() + path; }
  std::string root() const { return dir_.file("root"); }
  std::string caFile() const { return dir_.file("ca.pem"); }
  void put(const std::string& path, const std::string& content) { writeFile(root() + path, content); }
  std::string requests() const { return readFile(dir_.file("requests.log")); }
  int port() const { return port_; }

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace ombrivel::testing
