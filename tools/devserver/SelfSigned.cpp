/*
 * Makes a key and a certificate signed with that same key, both in memory, and gives the
 * certificate out as PEM text. The object owns the two, so the raw pointers it hands out last only
 * as long as it does. When a step of the making fails, what exists by then is left for the
 * destructor to free.
 */
#include "SelfSigned.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

namespace devserver {
namespace {

std::string opensslError(const char* what) {
  char buf[256] = {0};
  ERR_error_string_n(ERR_get_error(), buf, sizeof buf);
  return std::string(what) + ": " + buf;
}

bool addExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The certificate is passed as both issuer and subject, because it signs itself.
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) return false;
  // X509_add_ext stores a copy, so the extension is freed here whether or not it was added.
  const bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

}  // namespace

bool SelfSigned::make(std::string& error, const char* otherHost) {
  key_ = EVP_EC_gen("P-256");
  if (!key_) {
    error = opensslError("key");
    return false;
  }
  cert_ = X509_new();
  unsigned char serial[16];
  if (!cert_ || RAND_bytes(serial, sizeof serial) != 1) {
    error = opensslError("certificate");
    return false;
  }
  serial[0] &= 0x7f;  // a positive serial number
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert_));
  BN_free(bn);
  // Versions count from zero: 2 stands for X.509 v3, the version that has extensions.
  X509_set_version(cert_, 2);
  X509_gmtime_adj(X509_getm_notBefore(cert_), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert_), 30L * 24 * 3600);
  X509_NAME* name = X509_get_subject_name(cert_);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(otherHost ? otherHost : "127.0.0.1"), -1,
                             -1, 0);
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("Marigold Reels development server"),
                             -1, -1, 0);
  X509_set_issuer_name(cert_, name);
  // The public key must be set before the key identifier below, whose "hash" is computed from it.
  // Signing comes last because the signature covers all the other fields.
  X509_set_pubkey(cert_, key_);
  if (!addExtension(cert_, NID_basic_constraints, "critical,CA:TRUE") ||
      !addExtension(cert_, NID_key_usage, "critical,digitalSignature,keyCertSign") ||
      !addExtension(cert_, NID_subject_alt_name,
                    otherHost ? ("DNS:" + std::string(otherHost)).c_str() : "IP:127.0.0.1,DNS:localhost") ||
      !addExtension(cert_, NID_subject_key_identifier, "hash") ||
      X509_sign(cert_, key_, EVP_sha256()) == 0) {
    error = opensslError("certificate");
    return false;
  }
  return true;
}

SelfSigned::~SelfSigned() {
  X509_free(cert_);
  EVP_PKEY_free(key_);
}

std::string SelfSigned::pem() const {
  BIO* bio = BIO_new(BIO_s_mem());
  std::string out;
  if (bio && PEM_write_bio_X509(bio, cert_) == 1) {
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    // The data pointer leads into the BIO's own buffer, so the text is copied before BIO_free. On
    // failure the result stays empty.
    out.assign(data, static_cast<size_t>(n));
  }
  BIO_free(bio);
  return out;
}

}  // namespace devserver
