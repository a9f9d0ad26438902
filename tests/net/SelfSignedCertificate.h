#pragma once
// A throw-away key and self-signed certificate for 127.0.0.1 (subjectAltName IP), written as PEM
// files into a folder, so a test can run an HTTPS server on loopback.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <string>

namespace kit::testing {

struct SelfSignedCertificate {
    std::string certificateFile;
    std::string keyFile;

    static SelfSignedCertificate create(const std::string& folder) {
        SelfSignedCertificate result{folder + "/cert.pem", folder + "/key.pem"};
        EVP_PKEY* key = EVP_RSA_gen(2048);
        X509* cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Validity runs from 60 seconds before creation to 3600 seconds after it, so the
        // certificate is valid as soon as it is issued and lasts an hour.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
        addExtension(cert, &context, NID_subject_alt_name, "IP:127.0.0.1");
        addExtension(cert, &context, NID_basic_constraints, "critical,CA:TRUE");
        X509_sign(cert, key, EVP_sha256());
        writePem(result.certificateFile, [&](FILE* f) { PEM_write_X509(f, cert); });
        // The key is written as unencrypted PEM, with no cipher and no passphrase.
        writePem(result.keyFile, [&](FILE* f) { PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr); });
        X509_free(cert);
        EVP_PKEY_free(key);
        return result;
    }

private:
    static void addExtension(X509* cert, X509V3_CTX* context, int nid, const char* value) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, context, nid, value);
        // -1 appends the extension at the end; X509_add_ext keeps its own copy, so this one is
        // freed.
        X509_add_ext(cert, extension, -1);
        X509_EXTENSION_free(extension);
    }
    template <class Write>
    static void writePem(const std::string& path, Write write) {
        FILE* file = std::fopen(path.c_str(), "w");
        write(file);
        std::fclose(file);
    }
};

}  // namespace kit::testing
