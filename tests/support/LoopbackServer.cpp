/*
 * Runs a small HTTP server on its own thread, so that web-client tests get prepared answers and
 * can look at what was sent. Each routed request is first copied into a list under a mutex, then
 * passed to the test's handler, whose response is written back. The same mutex guards the stop
 * flag that hanging routes wait on, so teardown can release them early.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <condition_variable>
#include <mutex>
#include <thread>

// The server's library is not built with the thread sanitizer, so its own locking is invisible
// to it: reports from inside that library are dropped. The web client's threads never run its
// code, so their reports stay. (Read only by thread-sanitizer builds.)
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libcpp-httplib.so.0.11\n"
           "race:libcpp-httplib.so\n";
}

namespace testing_support {

namespace {
constexpr const char* kHost = "127.0.0.1";

// The cast to unsigned char is needed because tolower is undefined for negative char values.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}
}  // namespace

std::optional<std::string> LoopbackRequest::Header(const std::string& name) const {
    for (auto& [n, v] : headers)
        if (SameName(n, name)) return v;
    return std::nullopt;
}

struct LoopbackServer::Impl {
    httplib::Server server;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable released;
    bool stopping = false;
    std::vector<LoopbackRequest> received;

    LoopbackRequest Record(const httplib::Request& req) {
        LoopbackRequest r;
        r.method = req.method;
        r.path = req.path;
        r.body = req.body;
        // The query is rebuilt from decoded parameters sorted by key, so "b=2&a=1" is recorded as
        // "a=1&b=2".
        for (auto& [k, v] : req.params) r.query += (r.query.empty() ? "" : "&") + k + "=" + v;
        for (auto& [k, v] : req.headers) r.headers.emplace_back(k, v);
        std::lock_guard lock(mutex);
        received.push_back(r);
        return r;
    }
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {
    // One request per connection: idle connections would hold the teardown up.
    impl_->server.set_keep_alive_max_count(1);
    impl_->server.set_keep_alive_timeout(1);
}

// The flag is set under the lock so that a hanging route cannot miss the wake-up between its check
// and its wait. The waiters must be released before the join, or it would last until their bound
// passes.
LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->released.notify_all();
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

// The route keeps a plain pointer to Impl, which stays valid because the destructor joins the
// server thread before Impl is freed. Any other method name adds no route.
void LoopbackServer::On(const std::string& method, const std::string& path, Handler handler) {
    Impl* impl = impl_.get();
    auto route = [impl, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        LoopbackResponse out = handler(impl->Record(req));
        res.status = out.status;
        for (auto& [k, v] : out.headers) res.set_header(k, v);
        res.set_content(out.body, out.contentType.c_str());
    };
    const std::string pattern = path;
    if (method == "GET") impl_->server.Get(pattern, route);
    else if (method == "POST") impl_->server.Post(pattern, route);
    else if (method == "PUT") impl_->server.Put(pattern, route);
    else if (method == "DELETE") impl_->server.Delete(pattern, route);
}

void LoopbackServer::Hang(const std::string& method, const std::string& path, std::chrono::milliseconds bound) {
    Impl* impl = impl_.get();
    On(method, path, [impl, bound](const LoopbackRequest&) {
        std::unique_lock lock(impl->mutex);
        // Waiting gives up the mutex, so other requests can still be recorded. The 503 is sent
        // whether the bound passed or the server is stopping.
        impl->released.wait_for(lock, bound, [impl] { return impl->stopping; });
        return LoopbackResponse{503, "released", "text/plain", {}};
    });
}

bool LoopbackServer::Start() {
    // Binding happens here and not on the thread, so the port is known and a failure can be
    // returned before the thread starts.
    port_ = impl_->server.bind_to_any_port(kHost);
    if (port_ <= 0) return false;
    impl_->thread = std::thread([impl = impl_.get()] { impl->server.listen_after_bind(); });
    // stop() only reaches a server that is running
    for (int i = 0; i < 2000 && !impl_->server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// Useful only after a successful Start, since the port is 0 until then.
std::string LoopbackServer::Url(const std::string& pathAndQuery) const {
    return "http://" + std::string(kHost) + ":" + std::to_string(port_) + pathAndQuery;
}

std::vector<LoopbackRequest> LoopbackServer::Received() const {
    std::lock_guard lock(impl_->mutex);
    // Returns a copy made under the lock, so the caller can read it while requests still arrive.
    return impl_->received;
}

int LoopbackServer::ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // Port 0 lets the system choose a free one, which getsockname then reads back. The socket
    // never listens, and a result of 0 means that a step failed.
    addr.sin_port = 0;
    inet_pton(AF_INET, kHost, &addr.sin_addr);
    int port = 0;
    socklen_t len = sizeof addr;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

}  // namespace testing_support
