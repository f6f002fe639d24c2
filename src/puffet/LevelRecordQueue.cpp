/*
 * Posts level records to the statistics server and keeps those that did not get through in one
 * text entry of the save store. The outcome of a post arrives later in a callback: success
 * triggers a flush of the kept records, a refusal is logged, and other failures go through _keep.
 * A flush empties the store and hands each record back to send, so one that fails again returns to
 * the queue by the same path.
 */
#include "puffet/LevelRecordQueue.h"

#include "media/SaveFile.h"
#include "puffet/StatsServer.h"
#include "puffet/Tracking.h"

#include <iostream>
#include <nlohmann/json.hpp>

namespace puffet {

using platform::HttpClient;
using zarn::media::SaveFile;

namespace {

constexpr long HTTP_BAD_REQUEST = 400;

bool delivered(long status) {
    return status >= 200 && status < 300;
}

} // namespace

void LevelRecordQueue::send(const HttpClient::Fields& record) {
    if (!StatsServer::online()) return;
    StatsServer::post(
        Tracking::URL_LOG_LEVEL, record,
        [record](const platform::HttpReply& reply) {
            if (delivered(reply.status)) {
                flush();
            } else if (reply.status == HTTP_BAD_REQUEST) {
                std::cerr << "LevelRecordQueue: the server refused a level record: "
                          << reply.body.substr(0, 200) << "\n";
            } else {
                _keep(record);
            }
        },
        [record](const std::string&) { _keep(record); });
}

void LevelRecordQueue::flush() {
    if (!StatsServer::online()) return;
    const std::vector<HttpClient::Fields> records = kept();
    if (records.empty()) return;
    // Emptied before the posts, since each success calls flush again: records still in the store
    // would then be sent a second time.
    _store({});
    for (const HttpClient::Fields& record : records)
        send(record);
}

std::vector<HttpClient::Fields> LevelRecordQueue::kept() {
    std::vector<HttpClient::Fields> records;
    const auto value = SaveFile::read(STORE_KEY);
    const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
    if (!text) return records;
    // With exceptions switched off, damaged text gives a discarded value, which is no array and so
    // counts as an empty queue.
    const nlohmann::json stored = nlohmann::json::parse(*text, nullptr, false);
    if (!stored.is_array()) return records;
    for (const nlohmann::json& entry : stored) {
        if (!entry.is_array()) continue;
        HttpClient::Fields record;
        // A record is an array of name and value pairs, the form _store writes. Pairs of another
        // shape are passed over and the rest of the record is kept.
        for (const nlohmann::json& pair : entry)
            if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
                record.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
        records.push_back(std::move(record));
    }
    return records;
}

void LevelRecordQueue::_keep(const HttpClient::Fields& record) {
    std::vector<HttpClient::Fields> records = kept();
    records.push_back(record);
    // Drops from the front, where the oldest are: with 33 records the first one goes and 32 stay.
    if (records.size() > MAX_RECORDS) records.erase(records.begin(), records.end() - MAX_RECORDS);
    _store(records);
}

void LevelRecordQueue::_store(const std::vector<HttpClient::Fields>& records) {
    nlohmann::json stored = nlohmann::json::array();
    for (const HttpClient::Fields& record : records)
        stored.push_back(record);
    // Kept from a reply's frame, which has no time to wait for the disk.
    SaveFile::writeSoon(STORE_KEY, stored.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace puffet
