#pragma once
// A throwaway self-signed certificate for 127.0.0.1 and localhost (P-256 key,
// valid from an hour ago for 30 days), made at start so that no key is ever
// stored with the sources. A client trusts it only when given its PEM text as
// a CA file. With `otherHost`, it names that host alone (a certificate for the
// wrong server).
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>

namespace devserver {

class SelfSigned {
 public:
  // False with a message when OpenSSL cannot make one.
  bool make(std::string& error, const char* otherHost = nullptr);
  ~SelfSigned();

  X509* certificate() const { return cert_; }
  EVP_PKEY* key() const { return key_; }
  // The certificate in PEM form (public; the key is never written out).
  std::string pem() const;

 private:
  X509* cert_ = nullptr;
  EVP_PKEY* key_ = nullptr;
};

}  // namespace devserver
