#pragma once

#include "crypto/CipherLibrary.h"

#include <map>
#include <string>
#include <vector>

namespace vn::test {

// The real library, with every call written down and any step made to fail on demand.
class RecordingCipherLibrary final : public CipherLibrary {
public:
    // Makes the named operation (e.g. "encryptBuffer") answer status instead of working; for
    // the buffer operations only on the buffer that starts at failOnlyAt, when given.
    void failStep(const std::string& step, int status, const char* failOnlyAt = nullptr) {
        m_failures[step] = {status, failOnlyAt};
    }
    void clearFailures() { m_failures.clear(); }
    void clear() {
        calls.clear();
        buffers.clear();
        modesAsked.clear();
    }

    std::vector<std::string> calls;
    std::vector<const char*> buffers; // each buffer operation's buffer, in call order
    std::vector<int> modesAsked;      // every checkMode's mode

    int initLibrary() override {
        return step("initLibrary", [&] { return real().initLibrary(); });
    }
    int killLibrary() override {
        return step("killLibrary", [&] { return real().killLibrary(); });
    }
    int checkAlgorithm(int algorithm) override {
        return step("checkAlgorithm", [&] { return real().checkAlgorithm(algorithm); });
    }
    int checkMode(int algorithm, int mode) override {
        modesAsked.push_back(mode);
        return step("checkMode", [&] { return real().checkMode(algorithm, mode); });
    }
    int initContext(CipherContext& context, int algorithm, int mode) override {
        return step("initContext", [&] { return real().initContext(context, algorithm, mode); });
    }
    int initContextEx(CipherContext& context, int algorithm, int mode,
                      const BlowfishSetup& setup) override {
        lastSetup = setup;
        return step("initContextEx",
                    [&] { return real().initContextEx(context, algorithm, mode, setup); });
    }
    int algorithmInfo(int algorithm, int mode, CipherInfo& info) override {
        return step("algorithmInfo", [&] { return real().algorithmInfo(algorithm, mode, info); });
    }
    int installKey(CipherContext& context, std::string_view key) override {
        lastKey.assign(key.begin(), key.end());
        return step("installKey", [&] { return real().installKey(context, key); });
    }
    int installIv(CipherContext& context, std::string_view iv) override {
        lastIv.assign(iv.begin(), iv.end());
        return step("installIv", [&] { return real().installIv(context, iv); });
    }
    int encryptBuffer(CipherContext& context, std::span<char> buffer) override {
        buffers.push_back(buffer.data());
        return step(
            "encryptBuffer", [&] { return real().encryptBuffer(context, buffer); }, buffer.data());
    }
    int decryptBuffer(CipherContext& context, std::span<char> buffer) override {
        buffers.push_back(buffer.data());
        return step(
            "decryptBuffer", [&] { return real().decryptBuffer(context, buffer); }, buffer.data());
    }
    int releaseContext(CipherContext& context) override {
        // The real release always runs: the context must not outlive the run unwiped.
        const int status = real().releaseContext(context);
        return step("releaseContext", [&] { return status; });
    }

    BlowfishSetup lastSetup{};
    std::string lastKey;
    std::string lastIv;

private:
    struct Failure {
        int status;
        const char* onlyAt;
    };

    static CipherLibrary& real() { return cipherLibrary(); }

    template <class Call> int step(const std::string& name, Call call, const char* at = nullptr) {
        calls.push_back(name);
        const auto failure = m_failures.find(name);
        if (failure != m_failures.end() &&
            (failure->second.onlyAt == nullptr || failure->second.onlyAt == at)) {
            // Still keep the real library's user count balanced.
            if (name == "killLibrary")
                real().killLibrary();
            return failure->second.status;
        }
        return call();
    }

    std::map<std::string, Failure> m_failures;
};

} // namespace vn::test
