#include "shopserver/Dispatcher.h"

#include <httplib.h>

#include <exception>

#include "kit/foundation/Log.h"
#include "shopserver/BadRequest.h"
#include "shopserver/PictureFile.h"
#include "shopserver/PictureStore.h"
#include "shopserver/Registry.h"
#include "shopserver/ShopResources.h"

namespace shop {

namespace {

constexpr std::string_view kNeedsLogin = "请先登录";

// Query pairs, then text fields of a form; the first value of a repeated key wins.
kit::Value paramsOf(const httplib::Request& in) {
    kit::Value params = kit::Value::dictionary();
    for (const auto& [key, value] : in.params) {
        if (!params.has(key)) params.set(key, value);
    }
    for (const auto& [key, part] : in.files) {
        bool isFile = !part.filename.empty() || !part.content_type.empty();
        if (!isFile && !params.has(key)) params.set(key, part.content);
    }
    return params;
}

std::vector<UploadedFile> filesOf(const httplib::Request& in) {
    std::vector<UploadedFile> files;
    for (const auto& [key, part] : in.files) {
        if (!part.filename.empty() || !part.content_type.empty()) {
            files.push_back({part.name, part.filename, part.content_type, part.content});
        }
    }
    return files;
}

// If-None-Match holds "*" or a list of validators.
bool validatorMatches(const std::string& ifNoneMatch, const std::string& etag) {
    return ifNoneMatch == "*" || (!etag.empty() && ifNoneMatch.find(etag) != std::string::npos);
}

// A body that is not a form did not become parameters: no handler of a kept answer reads it.
bool hasUnreadBody(const httplib::Request& in) {
    return !in.body.empty() && !in.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded");
}

// Several ranges of one body make a reply of as many parts, each as long as asked (1,000 times
// the whole body for "0-,0-,..."). A request for more than one gets the whole body, as HTTP allows.
httplib::Server::HandlerResponse servingOneRangeAtMost(const httplib::Request& in, httplib::Response&) {
    // The library parsed the ranges into the request it is serving; they are cleared before any
    // handler or the reply's writer reads them.
    if (in.ranges.size() > 1) const_cast<httplib::Request&>(in).ranges.clear();
    return httplib::Server::HandlerResponse::Unhandled;
}

Reply guarded(const std::string& what, const std::function<Reply()>& work) {
    try {
        return work();
    } catch (const BadRequest& refused) {
        return Reply::failure(400, refused.what());
    } catch (const std::exception& error) {
        kit::Log::print("shopserver: ", what, " failed: ", error.what());
    } catch (...) {
        kit::Log::print("shopserver: ", what, " failed");
    }
    return Reply::httpError(500, "服务器内部错误");
}

}  // namespace

void Dispatcher::install(httplib::Server& http) {
    auto action = [this](const httplib::Request& in, httplib::Response& out) { answerAction(in, out); };
    auto picture = [this](const httplib::Request& in, httplib::Response& out) { answerPicture(in, out); };
    auto route = [this](const httplib::Request& in, httplib::Response& out) { answerRoute(in, out); };
    http.set_pre_routing_handler(servingOneRangeAtMost);
    http.Get(R"(/index\.php)", action);
    http.Post(R"(/index\.php)", action);
    http.Get(R"(/images/(.+))", picture);
    http.Get(".*", route);
    http.Post(".*", route);
}

void Dispatcher::answerAction(const httplib::Request& in, httplib::Response& out) {
    write(runAction(in), out);
}

Reply Dispatcher::runAction(const httplib::Request& in) {
    std::string name = in.get_param_value("c");
    if (name.empty() && in.has_file("c")) name = in.get_file_value("c").content;
    if (name.empty()) return Reply::httpError(400, "缺少参数 c");
    ++_resources.actionRequests;
    std::optional<Action> action = _resources.registry.action(name);
    if (!action) return Reply::httpError(404, "未知的操作：" + name);
    if (action->caching == Caching::UntilDataChanges && in.files.empty() && !hasUnreadBody(in)) {
        return _resources.replies.answer(name, paramsOf(in), [&](ReplyCache::ReadNames& read) {
            return perform(name, *action, in, &read);
        });
    }
    return perform(name, *action, in);
}

// `read`, when given, learns which parameters the handler read.
Reply Dispatcher::perform(const std::string& name, const Action& action, const httplib::Request& in,
                          ReplyCache::ReadNames* read) {
    return guarded(name, [&] {
        Request request = makeRequest(in);
        Reply reply = action.access == Access::UserOnly && !request.hasUser()
                          ? Reply::failure(402, std::string(kNeedsLogin))
                          : action.handler(request);
        if (read) *read = request.readNames();
        return reply;
    });
}

void Dispatcher::answerPicture(const httplib::Request& in, httplib::Response& out) {
    // A whole picture goes out from its file; a range is cut from bytes in memory.
    std::optional<Picture> picture = _resources.pictures.get(in.matches[1].str(), in.ranges.empty());
    if (!picture) {
        write(Reply::raw(404, "text/plain; charset=utf-8", "没有这张图片"), out);
        return;
    }
    out.set_header("ETag", picture->etag);
    if (validatorMatches(in.get_header_value("If-None-Match"), picture->etag)) {
        out.status = 304;  // the client's copy is current: no body
        return;
    }
    // Unset for a range: the HTTP layer then cuts the body and answers 206, not 200.
    out.status = in.ranges.empty() ? 200 : -1;
    if (!picture->file) {
        out.set_content(picture->bytes, picture->contentType.c_str());
        return;
    }
    out.set_content_provider(picture->file->size(), picture->contentType.c_str(),
                             [file = picture->file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 return file->read(offset, length, sink.write);
                             });
}

void Dispatcher::answerRoute(const httplib::Request& in, httplib::Response& out) {
    std::optional<Handler> handler = _resources.registry.route(in.method, in.path);
    if (!handler) {
        write(Reply::raw(404, "text/plain; charset=utf-8", "没有这个地址：" + in.path), out);
        return;
    }
    write(guarded(in.path, [&] {
              Request request = makeRequest(in);
              return (*handler)(request);
          }),
          out);
    // The HTTP layer cuts a whole body to the range asked for (206) only while the status is unset.
    if (out.status == 200 && !in.ranges.empty()) out.status = -1;
}

Request Dispatcher::makeRequest(const httplib::Request& in) {
    std::map<std::string, std::string> headers(in.headers.begin(), in.headers.end());
    return Request(_server, _resources, in.method, in.path, paramsOf(in), filesOf(in), std::move(headers), in.body);
}

void Dispatcher::write(const Reply& reply, httplib::Response& out) {
    out.status = reply.httpStatus();
    out.set_content(reply.body(), reply.contentType().c_str());
}

}  // namespace shop
