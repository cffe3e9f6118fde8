#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/net/HttpRequest.h"

namespace engine {

// The outcome of one request, made by the client on the main thread. A reply succeeds only
// with a 2xx status and a complete body within the client's size cap; anything else (no
// connection, a timeout, an error or redirect status, a body over the cap) is a failure with
// the status code when there was one (0 otherwise) and a line of error text.
class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request) : request(request) {}

    HttpRequest* getRequest() const { return request.get(); }

    bool isSucceeded() const { return succeeded; }
    long getResponseCode() const { return responseCode; }
    const std::vector<std::uint8_t>& getResponseData() const { return body; }
    std::string getResponseDataString() const { return std::string(body.begin(), body.end()); }
    const std::string& getErrorText() const { return errorText; }

    void setSucceeded(bool value) { succeeded = value; }
    void setResponseCode(long value) { responseCode = value; }
    void setResponseData(std::vector<std::uint8_t> value) { body = std::move(value); }
    void setErrorText(std::string value) { errorText = std::move(value); }

private:
    RefPtr<HttpRequest> request;
    bool succeeded = false;
    long responseCode = 0;
    std::vector<std::uint8_t> body;
    std::string errorText;
};

}  // namespace engine
