#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/web/WebRequest.h"

namespace engine {

// The platform's web client over libcurl. One worker thread runs libcurl's multi interface and
// makes every libcurl call; the main thread hands it requests and aborts. Progress and the
// finished answer are posted to the dispatcher, so a request's state changes only on the main
// thread, at the start of a frame.
class WebClient final : public EngineModule {
public:
    explicit WebClient(Engine& engine);
    ~WebClient() override;
    static WebClient& Current() { return Engine::Current().Module<WebClient>(); }

    // Main thread. An address that is not http or https fails with ConnectionError at once
    // (the answer still arrives through the dispatcher).
    void Start(const std::shared_ptr<detail::WebRequestState>& state);
    void Abort(const std::shared_ptr<detail::WebRequestState>& state);

    // Requests handed to the worker and not yet finished or aborted (any thread).
    size_t inFlight() const;

    struct Transfer;

private:
    void Run();
    void Wake();
    void PostAnswer(Transfer& t, int curlCode);

    Engine& engine_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> starts_;
    std::vector<std::shared_ptr<detail::WebRequestState>> aborts_;
    size_t inFlight_ = 0;
    bool stop_ = false;
    int wakeFd_ = -1;
    std::thread worker_;
};

}  // namespace engine
