/*
 * Runs one HTTP transfer on a libcurl easy handle. The constructor merges the request's own
 * timeout and size cap into the limits, then configure() sets every option, pointing libcurl's
 * body, header and progress callbacks back at this object. Once the handle has been performed,
 * either alone by performNow() or by a caller's multi handle, finish() reads the status and
 * effective URL and maps libcurl's code to an HttpFailure with a message. The handle, MIME form
 * and header list belong to the transfer and are freed in the destructor unless releaseHandle()
 * has taken the handle back.
 */
#include "kit/net/CurlTransfer.h"

#include <curl/curl.h>

#include <cmath>
#include <mutex>

namespace kit {

namespace {

// Rounds up, so 1.0001 s gives 1001 ms rather than 1000. Zero, negative and NaN (which fails the
// comparison) give 0, which libcurl reads as no time-out.
long milliseconds(double seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<long>(std::ceil(seconds * 1000.0));
}

// Strips ASCII spaces, tabs, CR and LF from both ends of a header name or value.
std::string trimmed(std::string text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && isSpace(text[start])) ++start;
    return text.substr(start);
}

std::string secondsText(double seconds) {
    char buffer[32];
    // %g prints 60 as "60" and 0.5 as "0.5", with no trailing zeros.
    std::snprintf(buffer, sizeof buffer, "%g", seconds);
    return buffer;
}

}  // namespace

CURL* CurlTransfer::newHandle() {
    static std::once_flag once;
    // curl_global_init is not thread-safe, so call_once runs it exactly once, however many threads
    // ask for their first handle.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return curl_easy_init();
}

HttpResponse CurlTransfer::performNow(HttpRequest request, const TransferLimits& limits,
                                      std::shared_ptr<std::atomic<bool>> cancelled) {
    CurlTransfer transfer(newHandle(), std::move(request), limits, std::move(cancelled));
    CURLcode code = curl_easy_perform(transfer.handle());
    // The transfer's destructor then cleans up the handle; finish() moves _response out, so it is
    // called only once.
    return transfer.finish(code);
}

CurlTransfer::CurlTransfer(CURL* handle, HttpRequest request, TransferLimits limits,
                           std::shared_ptr<std::atomic<bool>> cancelled)
    : _handle(handle), _request(std::move(request)), _limits(std::move(limits)), _cancelled(std::move(cancelled)) {
    _response.url = _request.url;
    // A timeout set on the request replaces the client's default. The size cap below takes the
    // smaller of the two nonzero caps, so a limit of 32 MiB and a request cap of 1 MiB give 1 MiB,
    // and a limit of 0 (no cap) and a request cap of 5 give 5.
    if (_request.timeoutSeconds > 0) _limits.timeoutSeconds = _request.timeoutSeconds;
    if (_request.maxResponseBytes > 0 &&
        (_limits.maxResponseBytes == 0 || _request.maxResponseBytes < _limits.maxResponseBytes)) {
        _limits.maxResponseBytes = _request.maxResponseBytes;
    }
    // Runs last, so that libcurl sees the merged limits.
    configure();
}

CurlTransfer::~CurlTransfer() {
    if (_handle) curl_easy_cleanup(_handle);
    if (_mime) curl_mime_free(_mime);
    if (_headerList) curl_slist_free_all(_headerList);
}

// Without the reset, the handle would keep options pointing at this object (private data, callback
// data, error buffer) after the object is gone.
CURL* CurlTransfer::releaseHandle() {
    CURL* handle = _handle;
    _handle = nullptr;
    if (handle) curl_easy_reset(handle);
    return handle;
}

void CurlTransfer::configure() {
    curl_easy_setopt(_handle, CURLOPT_URL, _request.url.c_str());
    // Lets code that drives the handle inside a multi handle find this transfer again from the
    // easy handle.
    curl_easy_setopt(_handle, CURLOPT_PRIVATE, this);
    // libcurl writes failure text into this member buffer, so the buffer has to live as long as
    // the handle does.
    curl_easy_setopt(_handle, CURLOPT_ERRORBUFFER, _errorBuffer);
    // Keeps libcurl from using signals for time-outs, which do not work when several threads run
    // transfers.
    curl_easy_setopt(_handle, CURLOPT_NOSIGNAL, 1L);
    // Only the web's own schemes, also after a redirect.
    curl_easy_setopt(_handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(_handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Only a plain, non-changing GET follows up to 10 redirects; every other request is neither
    // redirected nor sent on a reused connection.
    if (_request.method == "GET" && !_request.changesData) {
        curl_easy_setopt(_handle, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(_handle, CURLOPT_MAXREDIRS, 10L);
    } else {
        // A change goes out at most once: no redirect is followed (a 307 would send it again).
        useAFreshConnection();
    }
    curl_easy_setopt(_handle, CURLOPT_SSL_VERIFYPEER, 1L);
    // A value of 2 requires the certificate to match the host name; VERIFYPEER checks the chain.
    curl_easy_setopt(_handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!_limits.caFile.empty()) curl_easy_setopt(_handle, CURLOPT_CAINFO, _limits.caFile.c_str());
    curl_easy_setopt(_handle, CURLOPT_TIMEOUT_MS, milliseconds(_limits.timeoutSeconds));
    curl_easy_setopt(_handle, CURLOPT_USERAGENT, "Kelvora kit/1.0");
    curl_easy_setopt(_handle, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
    curl_easy_setopt(_handle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(_handle, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
    curl_easy_setopt(_handle, CURLOPT_HEADERDATA, this);
    if (_limits.maxResponseBytes > 0) {
        // libcurl refuses early when the declared length is over the cap; onBody enforces the same
        // cap on bodies of unknown length.
        curl_easy_setopt(_handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_limits.maxResponseBytes));
    }
    if (_cancelled) {
        curl_easy_setopt(_handle, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::onProgress);
        curl_easy_setopt(_handle, CURLOPT_XFERINFODATA, this);
        // Progress callbacks are only turned on when a cancel flag exists, so an uncancellable
        // transfer pays nothing for them.
        curl_easy_setopt(_handle, CURLOPT_NOPROGRESS, 0L);
    }
    configureBody();
    for (const auto& [name, value] : _request.headers) {
        // curl_slist_append copies the string, so the temporary built here may go away; the list
        // itself must live until the transfer ends.
        _headerList = curl_slist_append(_headerList, (name + ": " + value).c_str());
    }
    // No "Expect: 100-continue" round trip before a body.
    if (_request.method != "GET") _headerList = curl_slist_append(_headerList, "Expect:");
    if (_headerList) curl_easy_setopt(_handle, CURLOPT_HTTPHEADER, _headerList);
}

// libcurl sends a request again by itself when the kept-alive connection it reused turns out
// closed before any answer came, though the server may have read and acted on it (a payment
// went out five times so, a cart line was added twice). It never does so on a connection opened
// for the request itself.
void CurlTransfer::useAFreshConnection() {
    // Forces a new connection for this request, so libcurl has no reused connection to resend it
    // on.
    curl_easy_setopt(_handle, CURLOPT_FRESH_CONNECT, 1L);
}

void CurlTransfer::configureBody() {
    // A multipart request is sent as a MIME form whatever its method, and any raw body is ignored.
    if (_request.multipart) {
        _mime = curl_mime_init(_handle);
        for (const auto& [name, value] : _request.fields) {
            curl_mimepart* part = curl_mime_addpart(_mime);
            curl_mime_name(part, name.c_str());
            curl_mime_data(part, value.data(), value.size());
        }
        for (const auto& file : _request.files) {
            curl_mimepart* part = curl_mime_addpart(_mime);
            curl_mime_name(part, file.name.c_str());
            curl_mime_filename(part, file.filename.c_str());
            if (!file.contentType.empty()) curl_mime_type(part, file.contentType.c_str());
            curl_mime_data(part, reinterpret_cast<const char*>(file.data.data()), file.data.size());
        }
        curl_easy_setopt(_handle, CURLOPT_MIMEPOST, _mime);
    } else if (_request.method == "POST") {
        curl_easy_setopt(_handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_request.body.size()));
        // POSTFIELDS only points at the bytes, so _request.body must stay unchanged until the
        // transfer ends; as a member it does.
        curl_easy_setopt(_handle, CURLOPT_POSTFIELDS, _request.body.data());
    } else if (_request.method != "GET") {
        // Other methods keep libcurl's request set-up and only swap the verb, attaching a body
        // only when there is one. A GET never sends a body.
        curl_easy_setopt(_handle, CURLOPT_CUSTOMREQUEST, _request.method.c_str());
        if (!_request.body.empty()) {
            curl_easy_setopt(_handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_request.body.size()));
            curl_easy_setopt(_handle, CURLOPT_POSTFIELDS, _request.body.data());
        }
    }
}

std::size_t CurlTransfer::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<CurlTransfer*>(self);
    std::size_t length = size * count;
    auto& body = transfer->_response.body;
    // A chunk is refused only if it would go past the cap. With a cap of 100 and 90 bytes already
    // held, a 20-byte chunk gives 110, so it is refused; a 10-byte chunk would be accepted.
    if (transfer->_limits.maxResponseBytes > 0 && body.size() + length > transfer->_limits.maxResponseBytes) {
        transfer->_overCap = true;
        return 0;  // makes libcurl stop with a write error
    }
    body.insert(body.end(), data, data + length);
    return length;
}

std::size_t CurlTransfer::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<CurlTransfer*>(self);
    std::string line(data, size * count);
    // Each status line starts a new response. Clearing the headers here keeps only the final
    // response's headers.
    if (line.rfind("HTTP/", 0) == 0) {
        transfer->_response.headers.clear();  // a new response (redirect, interim 1xx)
        return line.size();
    }
    auto colon = line.find(':');
    // Lines with no colon, such as the blank line that ends the headers, are skipped.
    if (colon != std::string::npos) {
        transfer->_response.headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    }
    // Returning a count other than the bytes received would make libcurl abort the transfer.
    return line.size();
}

int CurlTransfer::onProgress(void* self, long long, long long, long long, long long) {
    auto* transfer = static_cast<CurlTransfer*>(self);
    // Any nonzero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which describeFailure
    // reports as Cancelled.
    return transfer->_cancelled && transfer->_cancelled->load() ? 1 : 0;
}

HttpResponse CurlTransfer::finish(int curlCode) {
    long status = 0;
    // The status stays 0 when no response line arrived.
    curl_easy_getinfo(_handle, CURLINFO_RESPONSE_CODE, &status);
    _response.status = status;
    char* effective = nullptr;
    if (curl_easy_getinfo(_handle, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective) {
        // After redirects this is the last URL fetched; otherwise it keeps the request URL set in
        // the constructor.
        _response.url = effective;
    }
    if (curlCode != CURLE_OK) {
        describeFailure(curlCode);
    } else if (status < 200 || status > 299) {
        _response.failure = HttpFailure::HttpStatus;
        _response.error = "Request failed: HTTP status " + std::to_string(status) + " is outside 200-299";
    }
    return std::move(_response);
}

void CurlTransfer::describeFailure(int curlCode) {
    auto code = static_cast<CURLcode>(curlCode);
    // The error buffer usually says more than the generic text for the code, so it is used when
    // libcurl filled it.
    std::string detail = _errorBuffer[0] ? std::string(_errorBuffer) : std::string(curl_easy_strerror(code));
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        _response.failure = HttpFailure::TimedOut;
        _response.error = "The request timed out after " + secondsText(_limits.timeoutSeconds) + " s (" + detail + ")";
        return;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        _response.failure = HttpFailure::ConnectionFailed;
        _response.error = "Could not connect to the server: " + detail;
        return;
    // The request left (maybe in part) and no readable answer came: the server may have acted.
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        _response.failure = HttpFailure::AnswerLost;
        _response.error = "The connection was lost after the request was sent: " + detail;
        return;
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_WRITE_ERROR:
        // A write error counts as over-size only when onBody set _overCap. A write error with any
        // other cause falls through to Other.
        if (code == CURLE_FILESIZE_EXCEEDED || _overCap) {
            _response.failure = HttpFailure::TooLarge;
            _response.error = "The response is larger than the limit of " +
                              std::to_string(_limits.maxResponseBytes) + " bytes";
            // A truncated body is dropped so it cannot be mistaken for a complete reply.
            _response.body.clear();
            return;
        }
        break;
    case CURLE_ABORTED_BY_CALLBACK:
        // An abort while the flag is not set falls through to Other.
        if (_cancelled && _cancelled->load()) {
            _response.failure = HttpFailure::Cancelled;
            _response.error = "The request was cancelled";
            return;
        }
        break;
    default:
        break;
    }
    _response.failure = HttpFailure::Other;
    _response.error = "Request failed: " + detail;
}

}  // namespace kit
