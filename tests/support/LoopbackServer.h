#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// A request as the loopback server received it.
struct LoopbackRequest {
    std::string method, path, query, body;
    std::vector<std::pair<std::string, std::string>> headers;
    // The first header of that name, ignoring case.
    std::optional<std::string> Header(const std::string& name) const;
};

struct LoopbackResponse {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
};

// An HTTP server on 127.0.0.1 and a free port, for web-client tests; it never binds any other
// address. Set the routes, then Start. A hanging route holds its request until the bound
// passes or the server is torn down.
class LoopbackServer {
public:
    using Handler = std::function<LoopbackResponse(const LoopbackRequest&)>;

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // `method` is GET, POST, PUT or DELETE; `path` is matched exactly.
    void On(const std::string& method, const std::string& path, Handler handler);
    void Hang(const std::string& method, const std::string& path,
              std::chrono::milliseconds bound = std::chrono::seconds(20));
    // Binds and starts listening; false when no port could be had.
    bool Start();

    int port() const { return port_; }
    std::string Url(const std::string& pathAndQuery) const;
    // Every request received so far (any thread).
    std::vector<LoopbackRequest> Received() const;

    // A port on 127.0.0.1 where nothing listens (bound, then closed).
    static int ClosedPort();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace testing_support
