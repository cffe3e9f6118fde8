#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class HttpResponse;

// One GET for the HTTP client: the URL, a tag the reply handler tells requests apart by, an
// optional target and the completion callback. The request holds a counted reference on its
// target; the client drops it right after the callback has returned, so a dialog that names
// itself as target outlives its closing until its reply arrives, and no longer. Main thread
// only.
class HttpRequest : public Ref {
public:
    using Callback = std::function<void(HttpResponse* response)>;

    // An autoreleased request; the client keeps it alive while it is in flight.
    static HttpRequest* create();
    bool init() { return true; }

    void setUrl(const std::string& value) { url = value; }
    const std::string& getUrl() const { return url; }

    void setTag(const std::string& value) { tag = value; }
    const std::string& getTag() const { return tag; }

    // Retains `value` (null lets go of the current target).
    void setTarget(Ref* value) { target = value; }
    Ref* getTarget() const { return target.get(); }

    // Called on the main thread with the reply; the response lives for the call (retain it to
    // keep it longer).
    void setResponseCallback(Callback value) { callback = std::move(value); }
    const Callback& getResponseCallback() const { return callback; }

private:
    std::string url;
    std::string tag;
    RefPtr<Ref> target;
    Callback callback;
};

}  // namespace engine
