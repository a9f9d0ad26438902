#pragma once
// The openssl and md5sum programs, as an outside check of the application's signatures: a merchant
// key pair made at test time in a folder of its own, signing and verifying with the program, and
// MD5 texts from md5sum. Nothing here uses the application's own crypto code.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kit/foundation/Config.h"

class OpenSslTool {
public:
    OpenSslTool() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvora-openssl-XXXXXX").string();
        _folder = mkdtemp(pattern.data()) ? pattern : std::string();
        EXPECT_EQ(run("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out " + path("key.pem") +
                      " 2>/dev/null && openssl pkey -in " + path("key.pem") + " -pubout -out " + path("pub.pem") +
                      " && echo ok"),
                  "ok\n");
    }
    ~OpenSslTool() {
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    std::string path(const std::string& name) const { return _folder + "/" + name; }
    // The private key as the settings hold it: the base64 body of its PKCS#8 PEM on one line.
    std::string privateKeyText() const { return pemBody("key.pem"); }
    // The public key as the settings hold it: the base64 of its DER form.
    std::string publicKeyText() const { return pemBody("pub.pem"); }
    // Takes a key made elsewhere (a private key as the settings hold it) in place of its own pair.
    void useKey(const std::string& privateKeyText) {
        std::string pem = "-----BEGIN PRIVATE KEY-----\n";
        for (std::size_t at = 0; at < privateKeyText.size(); at += 64) pem += privateKeyText.substr(at, 64) + "\n";
        write("key.pem", pem + "-----END PRIVATE KEY-----\n");
        run("openssl pkey -in " + path("key.pem") + " -pubout -out " + path("pub.pem"));
    }
    // Puts the pair into the settings.
    void configure() const {
        kit::Config::shared().set("alipay.privatekey", privateKeyText());
        kit::Config::shared().set("alipay.publickey", publicKeyText());
    }

    // The program's own SHA-1 RSA signature of the text, as raw bytes.
    std::string signWithProgram(const std::string& text) {
        write("text.bin", text);
        run("openssl dgst -sha1 -sign " + path("key.pem") + " -out " + path("sig.bin") + " " + path("text.bin"));
        return read("sig.bin");
    }
    // Whether the program verifies the raw signature over the text with the public key.
    bool verifiesWithProgram(const std::string& text, const std::string& signature) {
        write("text.bin", text);
        write("check.bin", signature);
        return run("openssl dgst -sha1 -verify " + path("pub.pem") + " -signature " + path("check.bin") + " " +
                   path("text.bin") + " 2>&1") == "Verified OK\n";
    }
    // Whether the program reads the text as a sound private key.
    bool checksPrivateKey(const std::string& pem) {
        write("check.pem", pem);
        return run("openssl pkey -in " + path("check.pem") + " -check -noout 2>&1").find("valid") != std::string::npos;
    }
    // MD5 of the text's bytes by md5sum, upper case.
    std::string md5sum(const std::string& text) {
        write("md5.bin", text);
        std::string out = run("md5sum " + path("md5.bin"));
        std::string hex = out.substr(0, 32);
        for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return hex;
    }

    static std::string run(const std::string& command) {
        std::string output;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            std::size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
            pclose(pipe);
        }
        return output;
    }

private:
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    std::string pemBody(const std::string& name) const {
        std::istringstream lines(read(name));
        std::string line, body;
        while (std::getline(lines, line)) {
            if (line.rfind("-----", 0) != 0) body += line;
        }
        return body;
    }

    std::string _folder;
};
