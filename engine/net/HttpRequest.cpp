/*
 * Makes requests that a caller must retain to keep beyond autorelease.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

HttpRequest* HttpRequest::create() {
    return createAutoreleased<HttpRequest>();
}

}  // namespace engine
