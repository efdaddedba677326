/*
 * Builds a request's shared state on the main thread and hands it to WebClient. Send passes the
 * state on once, and the answer is later written into that same state, where the getters read it.
 * Abort marks it finished locally first, then tells the worker.
 */
#include "engine/web/WebRequest.h"

#include <cctype>

#include "engine/web/WebClient.h"

namespace engine {

bool SameHeaderName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

std::string RedactUrl(const std::string& url) {
    std::string out = url.substr(0, url.find_first_of("?#"));
    // user-info sits between "//" and the first "@" of the authority
    size_t start = out.find("//");
    start = start == std::string::npos ? 0 : start + 2;
    size_t end = out.find('/', start);
    // Searching back from the path's slash finds the last "@" of the authority. For
    // "//u:p@host/a", start is 2, end 10 and at 5, so four characters go and "//host/a" remains.
    size_t at = out.rfind('@', end == std::string::npos ? std::string::npos : end);
    if (at != std::string::npos && at >= start && (end == std::string::npos || at < end)) out.erase(start, at + 1 - start);
    return out;
}

WebRequest::WebRequest(std::string url, std::string method) : s_(std::make_shared<detail::WebRequestState>()) {
    s_->url = std::move(url);
    s_->method = std::move(method);
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    for (auto& [n, v] : s_->headers)
        if (SameHeaderName(n, name)) {
            v = value;
            return;
        }
    s_->headers.emplace_back(name, value);
}

std::optional<std::string> WebRequest::GetRequestHeader(const std::string& name) const {
    for (auto& [n, v] : s_->headers)
        if (SameHeaderName(n, name)) return v;
    return std::nullopt;
}

std::optional<std::string> WebRequest::GetResponseHeader(const std::string& name) const {
    for (auto& [n, v] : s_->responseHeaders)
        if (SameHeaderName(n, name)) return v;
    return std::nullopt;
}

void WebRequest::Send() {
    if (s_->sent) return;
    s_->sent = true;
    WebClient::Current().Start(s_);
}

// Setting done here makes any answer or progress already on its way be ignored when the dispatcher
// runs it. The atomic flag is what the worker may read without a lock.
void WebRequest::Abort() {
    if (!s_->sent || s_->done || s_->aborted) return;
    s_->aborted = true;
    s_->done = true;
    s_->error = "Request aborted";
    s_->abortRequested.store(true);
    WebClient::Current().Abort(s_);
}

}  // namespace engine
