/*
 * Carries HTTP requests on one worker thread and brings their answers back to the main thread.
 * Start copies a request into a Transfer and queues it; Run takes the queue and drives curl, whose
 * callbacks fill the Transfer, and PostAnswer moves the outcome into a closure for the dispatcher.
 * The queues, stop flag and in-flight count are shared under the mutex, while a queued Transfer
 * belongs to the worker. Queue pushes are followed by a wake through an eventfd, so the worker can
 * sleep in its poll.
 */
#include "engine/web/WebClient.h"

#include <curl/curl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

// One request as the worker sees it: a copy of what was asked, and the answer being gathered.
struct WebClient::Transfer {
    std::shared_ptr<detail::WebRequestState> state;  // only its atomic abort flag is read here
    std::string method, url, body;
    WebHeaders headers;
    bool hasContentType = false;

    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    std::string statusLine;
    WebHeaders responseHeaders;
    std::vector<uint8_t> data;
    float progress = 0.f, postedProgress = 0.f;

    // The easy handle goes first because it still points at the header list. A transfer that never
    // reached the worker has neither, hence the checks.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }
};

namespace {

std::once_flag curlInit;

bool AllowedScheme(const std::string& url) {
    auto starts = [&](const char* scheme) {
        size_t n = std::strlen(scheme);
        if (url.size() < n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

size_t OnBody(char* ptr, size_t size, size_t count, void* user) {
    auto* t = static_cast<WebClient::Transfer*>(user);
    t->data.insert(t->data.end(), reinterpret_cast<uint8_t*>(ptr), reinterpret_cast<uint8_t*>(ptr) + size * count);
    // Any return other than the full byte count makes curl stop the transfer with a write error.
    return size * count;
}

size_t OnHeader(char* ptr, size_t size, size_t count, void* user) {
    auto* t = static_cast<WebClient::Transfer*>(user);
    std::string line(ptr, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        // a new response (after an interim one) starts its headers afresh
        t->statusLine = Trim(line);
        t->responseHeaders.clear();
    } else if (auto colon = line.find(':'); colon != std::string::npos) {
        // Splitting at the first colon lets a value hold colons: "X: a:b" gives X and a:b. The
        // blank line that ends the headers has no colon and is dropped.
        t->responseHeaders.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return size * count;
}

int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* t = static_cast<WebClient::Transfer*>(user);
    // A nonzero return makes curl end the transfer, even before Run gets to the abort queue.
    if (t->state->abortRequested.load()) return 1;
    // The total is 0 while the length is unknown, and progress then stays where it was. 250 of
    // 1000 bytes gives 0.25.
    if (dltotal > 0) t->progress = std::clamp(static_cast<float>(dlnow) / static_cast<float>(dltotal), 0.f, 1.f);
    return 0;
}

// curl keeps pointers into t (callback data, error buffer, body), so t must stay at one address
// until its handle is cleaned up. Holding it by unique_ptr lets the vectors grow and swap without
// moving it.
void Configure(WebClient::Transfer& t) {
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // With redirects off, a 3xx answer comes back as it is and counts as Success in PostAnswer,
    // being below 400.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);

    // GET, HEAD and DELETE without a body send none; every other method sends its body, even
    // an empty one (as Content-Length: 0).
    const bool bodyless = t.body.empty() && (t.method == "GET" || t.method == "HEAD" || t.method == "DELETE");
    if (t.method == "HEAD") curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    else if (!bodyless) {
        // The explicit size lets the body hold zero bytes. curl does not copy POSTFIELDS, so
        // t.body must not change while the transfer runs.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.data());
    }
    // POSTFIELDS alone makes curl send a POST; for a PUT this replaces the verb and the body still
    // goes out.
    if (t.method != "GET" && t.method != "HEAD" && t.method != "POST")
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, t.method.c_str());
    else if (t.method == "POST" && bodyless)
        curl_easy_setopt(e, CURLOPT_POST, 1L);

    for (auto& [name, value] : t.headers) {
        // curl takes a bare "Name:" as an order to drop that header; the semicolon form sends it
        // with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t.headerList = curl_slist_append(t.headerList, line.c_str());
    }
    // No form type of curl's own, and no wait for a 100-continue.
    if (!t.hasContentType) t.headerList = curl_slist_append(t.headerList, "Content-Type:");
    t.headerList = curl_slist_append(t.headerList, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
}

}  // namespace

WebClient::WebClient(Engine& engine) : engine_(engine) {}

WebClient::~WebClient() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    if (worker_.joinable()) {
        Wake();
        worker_.join();
    }
    // Closed only after the join, since the worker polls and reads this descriptor until it ends.
    if (wakeFd_ >= 0) close(wakeFd_);
}

size_t WebClient::inFlight() const {
    std::lock_guard lock(mutex_);
    return inFlight_;
}

// Adds 1 to the eventfd's counter. Wakes add up until the worker reads: three leave 3, and one
// read takes it back to 0. A wake sent before the worker polls is therefore not lost.
void WebClient::Wake() {
    if (wakeFd_ < 0) return;
    uint64_t one = 1;
    ssize_t n = write(wakeFd_, &one, sizeof one);
    (void)n;
}

void WebClient::Start(const std::shared_ptr<detail::WebRequestState>& state) {
    if (!AllowedScheme(state->url)) {
        engine_.dispatcher().Post([state] {
            if (state->done) return;
            state->done = true;
            state->result = WebRequestResult::ConnectionError;
            state->error = "Unsupported protocol";
        });
        return;
    }
    auto t = std::make_unique<Transfer>();
    t->state = state;
    t->method = state->method.empty() ? "GET" : state->method;
    t->url = state->url;
    t->body = state->body;
    t->headers = state->headers;
    for (auto& [n, v] : t->headers) t->hasContentType |= SameHeaderName(n, "Content-Type");
    {
        std::lock_guard lock(mutex_);
        starts_.push_back(std::move(t));
        ++inFlight_;
        // The first accepted request starts the thread. The eventfd has to exist by then because
        // Run polls it.
        if (!worker_.joinable()) {
            wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
            worker_ = std::thread([this] { Run(); });
        }
    }
    Wake();
}

void WebClient::Abort(const std::shared_ptr<detail::WebRequestState>& state) {
    {
        std::lock_guard lock(mutex_);
        aborts_.push_back(state);
    }
    Wake();
}

void WebClient::PostAnswer(Transfer& t, int curlCode) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    WebRequestResult result;
    std::string error;
    auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK) {
        // A 404 is a completed exchange, so it still delivers headers and body, with a status line
        // such as "HTTP/1.1 404 Not Found" as its error.
        result = status >= 400 ? WebRequestResult::ProtocolError : WebRequestResult::Success;
        if (status >= 400) error = t.statusLine.empty() ? "HTTP " + std::to_string(status) : t.statusLine;
    } else {
        result = code == CURLE_WRITE_ERROR || code == CURLE_BAD_CONTENT_ENCODING ? WebRequestResult::DataProcessingError
                                                                                  : WebRequestResult::ConnectionError;
        error = t.errorText[0] ? std::string(t.errorText) : std::string(curl_easy_strerror(code));
        // A connection that broke after its status arrived reports 0; a data processing error
        // keeps the status.
        if (code != CURLE_OK && result == WebRequestResult::ConnectionError) status = 0;
    }
    engine_.dispatcher().Post([state = t.state, result, error = std::move(error), status,
                               headers = std::move(t.responseHeaders), data = std::move(t.data)]() mutable {
        if (state->done) return;  // aborted meanwhile
        state->done = true;
        state->result = result;
        state->status = status;
        state->error = std::move(error);
        state->responseHeaders = std::move(headers);
        state->data = std::move(data);
        state->downloadProgress = 1.f;
    });
}

void WebClient::Run() {
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURLM* multi = curl_multi_init();
    std::vector<std::unique_ptr<Transfer>> running;
    // The handle must leave the multi before the erase destroys the Transfer and cleans the handle
    // up.
    auto forget = [&](std::vector<std::unique_ptr<Transfer>>::iterator it) {
        curl_multi_remove_handle(multi, (*it)->easy);
        running.erase(it);
        std::lock_guard lock(mutex_);
        --inFlight_;
    };
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> starts;
        std::vector<std::shared_ptr<detail::WebRequestState>> aborts;
        {
            std::lock_guard lock(mutex_);
            if (stop_) break;
            // Swapping keeps the lock short, so the main thread never waits on curl. Both queues
            // are taken under one lock and starts are handled first, so an abort finds its request
            // even if the two were queued together.
            starts.swap(starts_);
            aborts.swap(aborts_);
        }
        for (auto& t : starts) {
            t->easy = curl_easy_init();
            Configure(*t);
            curl_multi_add_handle(multi, t->easy);
            running.push_back(std::move(t));
        }
        for (auto& a : aborts) {
            auto it = std::find_if(running.begin(), running.end(), [&](auto& t) { return t->state == a; });
            if (it != running.end()) forget(it);
        }
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        while (CURLMsg* msg = curl_multi_info_read(multi, &stillRunning)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = std::find_if(running.begin(), running.end(), [&](auto& t) { return t->easy == msg->easy_handle; });
            if (it == running.end()) continue;
            // The answer is gathered before forget, which destroys the Transfer and may invalidate
            // msg.
            PostAnswer(**it, msg->data.result);
            forget(it);
        }
        for (auto& t : running) {
            // Steps of at least 0.01 keep a transfer to about a hundred progress posts.
            if (t->progress >= t->postedProgress + 0.01f) {
                t->postedProgress = t->progress;
                engine_.dispatcher().Post([state = t->state, p = t->progress] {
                    if (!state->done) state->downloadProgress = p;
                });
            }
        }
        curl_waitfd wake{wakeFd_, CURL_WAIT_POLLIN, 0};
        // Sleeps until a socket is ready, curl has a timeout due, a wake arrives or a second
        // passes.
        curl_multi_poll(multi, &wake, 1, 1000, nullptr);
        if (wake.revents & CURL_WAIT_POLLIN) {
            uint64_t n;
            ssize_t r = read(wakeFd_, &n, sizeof n);
            (void)r;
        }
    }
    // Transfers still running at shutdown are dropped without an answer, and their handles leave
    // the multi before it is cleaned up.
    for (auto& t : running) curl_multi_remove_handle(multi, t->easy);
    running.clear();
    curl_multi_cleanup(multi);
}

}  // namespace engine
