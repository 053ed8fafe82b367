/*
 * Keeps each running operation in a map by handle and parks it in a second list once it is
 * answered or cancelled, so that the object outlives the callback that reported its end. The next
 * Send empties that list.
 */
#include "host/PostBatchSender.h"

#include <utility>

PostBatchSender::~PostBatchSender() {
    for (auto& [handle, post] : open_) post->Dispose();
}

platform::analytics::BatchSender::Handle PostBatchSender::Send(const std::string& url, std::string body,
                                                               Answered answered) {
    finished_.clear();
    const Handle handle = next_++;
    auto post = std::make_unique<ZentroFramework::Network::Post>(
        web_, url, std::move(body), std::map<std::string, std::string>{{"Content-Type", "application/json"}});
    // Both callbacks need the one move-only-once handler, so they share it.
    auto shared = std::make_shared<Answered>(std::move(answered));
    post->Subscribe(
        [this, handle, shared](const std::string&) {
            // Leaves the open map before the handler runs, so OpenCount no longer includes this
            // batch there.
            Finish(handle);
            (*shared)(platform::Status());
        },
        [this, handle, shared](const platform::Diagnostic& error) {
            Finish(handle);
            (*shared)(platform::Status(platform::Fail({error})));
        });
    post->Process();
    open_.emplace(handle, std::move(post));
    return handle;
}

void PostBatchSender::Cancel(Handle handle) {
    auto found = open_.find(handle);
    // An unknown, answered or already cancelled handle is ignored.
    if (found == open_.end()) return;
    found->second->Dispose();
    finished_.push_back(std::move(found->second));
    open_.erase(found);
}

void PostBatchSender::Finish(Handle handle) {
    auto found = open_.find(handle);
    if (found == open_.end()) return;
    finished_.push_back(std::move(found->second));
    open_.erase(found);
}
