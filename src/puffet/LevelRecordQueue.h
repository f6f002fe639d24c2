#pragma once

#include "platform/HttpClient.h"

#include <cstddef>
#include <vector>

namespace puffet {

// Level records on their way to the statistics server. A record the server did not take (no
// connection, no reply, a login or server error) is kept in the save store and sent again at the next
// start-up and after the next record that goes through, so records are not lost while the server is
// down. The queue is bounded: past MAX_RECORDS the oldest is dropped. A record the server refuses as
// invalid is dropped at once, since sending it again would not change the answer.
class LevelRecordQueue {
public:
    static constexpr size_t MAX_RECORDS = 32;
    static constexpr const char* STORE_KEY = "statsLevelQueue";

    // Posts one record (nothing while the server is offline).
    static void send(const platform::HttpClient::Fields& record);
    // Posts every kept record again, oldest first.
    static void flush();
    // The kept records, oldest first.
    static std::vector<platform::HttpClient::Fields> kept();

private:
    static void _keep(const platform::HttpClient::Fields& record);
    static void _store(const std::vector<platform::HttpClient::Fields>& records);
};

} // namespace puffet
