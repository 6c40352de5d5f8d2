#pragma once

class ZRTestHttpServer;

// An API of the platform for the client's H5 HTTP proxy: "/h5api/echo"
// (GET, POST, PUT, DELETE, PATCH and HEAD) answers {"method","query","headers","body"} as it received
// them (headers as an object, a repeated name keeping the last value) with
// the header "X-RETCODE: 0"; a "retcode" query item is sent back instead
// under the lower-case name "x-retcode", and a "status" item sets the HTTP
// status.
class ZRTestH5Echo
{
public:
    static constexpr const char *kEchoPath = "/h5api/echo";

    static void attach(ZRTestHttpServer &server);
};
