// What a record search reads of the network library's records, against records built byte by byte: month days,
// the result store with its indexes, the JSON of a result, the month range and channel mask of a month search, and
// the copies that results name by "rsp".

#include "channel_record_store.h"
#include "record_store_set.h"
#include "wrapper_record.h"
#include "wrapper_record_copies.h"
#include "wrapper_time.h"
#include "zqwrappertestkit.h"
#include "zqtesthome.h"

#include <QtTest>

namespace {

// A day result record of the format's size: begin and end on 2024-03-05, type, size and four new types.
zqTestRecord dayRecord(int format, int beginHour, uint32_t type, const std::vector<uint32_t> &newTypes)
{
    zqTestRecord r(wrapper_record::format_size(format));
    r.u32(0, uint32_t(r.size()));
    for (size_t at : {wrapper_record::kBeginAt, wrapper_record::kEndAt})
        r.u16(at, 2024).u8(at + 2, 3).u8(at + 3, 5).u8(at + 4, uint8_t(beginHour + (at == wrapper_record::kEndAt)));
    r.u32(wrapper_record::kTypeAt, type).u32(wrapper_record::kSizeAt, 4096);
    const size_t typesAt = format == 3 ? wrapper_record::kFormat3NewTypesAt : wrapper_record::kNewTypesAt;
    for (size_t i = 0; i < newTypes.size(); ++i)
        r.u32(typesAt + 4 * i, newTypes[i]);
    return r;
}

// Records laid end to end, as the library hands a batch over.
std::vector<uint8_t> batchOf(const std::vector<zqTestRecord> &records)
{
    std::vector<uint8_t> out;
    for (const zqTestRecord &r : records)
        out.insert(out.end(), r.chars(), r.chars() + r.size());
    return out;
}

}  // namespace

class tst_wrapperrecords : public QObject
{
    Q_OBJECT

private slots:
    void monthRange_data();
    void monthRange();
    void channelMask_data();
    void channelMask();
    void monthDays_data();
    void monthDays();
    void batchesNotRead_data();
    void batchesNotRead();
    void sameRecordSameIndex();
    void recordsBroughtToTheirFormat();
    void recordJson_data();
    void recordJson();
    void copies();
};

void tst_wrapperrecords::monthRange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("leap year") << "2024-02" << "2024-02-01 00:00:00" << "2024-02-29 23:59:59";
    QTest::newRow("century") << "2100-2" << "2100-02-01 00:00:00" << "2100-02-28 23:59:59";
    QTest::newRow("fourth century") << "2000-02" << "2000-02-01 00:00:00" << "2000-02-29 23:59:59";
    QTest::newRow("thirty days") << "2023-11" << "2023-11-01 00:00:00" << "2023-11-30 23:59:59";
    QTest::newRow("december") << "2023-12" << "2023-12-01 00:00:00" << "2023-12-31 23:59:59";
    for (const char *bad : {"2024-13", "2024-00", "2024-02-01", "2024-2x", "1969-05", "2024", "", "-2024-02"})
        QTest::newRow(bad) << bad << "" << "";
}

void tst_wrapperrecords::monthRange()
{
    QFETCH(QString, text);
    QFETCH(QString, first);
    QFETCH(QString, last);
    ZQNET_TIME b{}, e{};
    QCOMPARE(wrapper_time::parse_month(text.toStdString(), b, e), !first.isEmpty());
    if (!first.isEmpty()) {
        QCOMPARE(QString::fromStdString(wrapper_time::text_of(b)), first);
        QCOMPARE(QString::fromStdString(wrapper_time::text_of(e)), last);
    }
}

void tst_wrapperrecords::channelMask_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QList<int>>("channels");  // empty: refused; {-1}: every channel
    QTest::newRow("empty") << "" << 4 << QList<int>{-1};
    QTest::newRow("all") << "all" << 4 << QList<int>{-1};
    QTest::newRow("three") << "0 3 17" << 256 << QList<int>{0, 3, 17};
    QTest::newRow("last") << "255" << 256 << QList<int>{255};
    QTest::newRow("beyond the mask") << "256" << 256 << QList<int>{};
    QTest::newRow("beyond the device") << "1 4" << 4 << QList<int>{};
    QTest::newRow("negative") << "-1" << 256 << QList<int>{};
    QTest::newRow("two blanks") << "1  2" << 256 << QList<int>{};
    QTest::newRow("trailing blank") << "1 " << 256 << QList<int>{};
    QTest::newRow("word") << "x" << 256 << QList<int>{};
    QTest::newRow("many digits") << "0003" << 256 << QList<int>{};
}

void tst_wrapperrecords::channelMask()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QList<int>, channels);
    uint32_t mask[8];
    QCOMPARE(wrapper_record::channel_mask(text.toStdString(), limit, mask), !channels.isEmpty());
    if (channels.isEmpty())
        return;
    for (int ch = 0; ch < 256; ++ch)
        QCOMPARE(bool(mask[ch / 32] & (1u << (ch % 32))), channels == QList<int>{-1} || channels.contains(ch));
}

void tst_wrapperrecords::monthDays_data()
{
    QTest::addColumn<int>("stride");
    QTest::addColumn<QList<int>>("days");
    QTest::addColumn<int>("lastDay");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("as the library gives them") << 12 << QList<int>{1, 7, 30} << 30 << QList<int>{1, 7, 30};
    QTest::newRow("days the month lacks") << 12 << QList<int>{0, 30, 31, 200} << 30 << QList<int>{30};
    QTest::newRow("longer records") << 40 << QList<int>{2, 3} << 31 << QList<int>{2, 3};
    QTest::newRow("records that end before their day") << 7 << QList<int>{2, 3} << 31 << QList<int>{};
    QTest::newRow("stride beyond any record") << 4096 << QList<int>{2} << 31 << QList<int>{};
}

void tst_wrapperrecords::monthDays()
{
    QFETCH(int, stride);
    QFETCH(QList<int>, days);
    QFETCH(int, lastDay);
    QFETCH(QList<int>, expected);
    zqTestRecord batch(size_t(stride) * size_t(days.size()));
    for (int i = 0; i < days.size(); ++i) {
        batch.u32(size_t(i * stride), uint32_t(stride));
        if (stride > 7)
            batch.u8(size_t(i * stride) + wrapper_record::kMonthDayAt, uint8_t(days[i]));
    }
    const std::vector<int> got = wrapper_record::month_days(batch.data(), batch.size(), days.size(), lastDay);
    QCOMPARE(QList<int>(got.begin(), got.end()), expected);
}

void tst_wrapperrecords::batchesNotRead_data()
{
    QTest::addColumn<int>("stride");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("length");
    QTest::newRow("no records") << 56 << 0 << 56;
    QTest::newRow("size zero") << 0 << 2 << 112;
    QTest::newRow("size beyond any format") << 2048 << 1 << 2048;
    QTest::newRow("more records than bytes") << 56 << 3 << 112;
    QTest::newRow("more records than a day has") << 56 << wrapper_record::kMaxBatchRecords + 1 << 56;
}

void tst_wrapperrecords::batchesNotRead()
{
    QFETCH(int, stride);
    QFETCH(int, count);
    QFETCH(int, length);
    zqTestRecord batch(size_t(std::max(length, 4)));
    batch.u32(0, uint32_t(stride));
    channel_record_store store(0, 0, std::string());
    std::vector<channel_record_store::entry> out;
    QVERIFY(!store.store(3, batch.data(), size_t(length), count, {}, 0, out));
    QVERIFY(out.empty());
    QCOMPARE(store.count(), 0);
}

void tst_wrapperrecords::sameRecordSameIndex()
{
    const zqTestRecord a = dayRecord(4, 8, 2, {2});
    const zqTestRecord b = dayRecord(4, 20, 2, {2});
    const std::vector<uint8_t> batch = batchOf({a, b, a});
    record_store_set set;
    QVERIFY(!set.store(256) && !set.store(-1));
    std::vector<channel_record_store::entry> out;
    QVERIFY(set.store(1)->store(4, batch.data(), batch.size(), 3, {}, 1, out));
    QCOMPARE(out.size(), size_t(3));
    QCOMPARE(out[0].index, out[2].index);
    QVERIFY(out[0].index != out[1].index);
    QCOMPARE(set.store(1)->count(), 3);
    QCOMPARE(set.store(1)->stream_kind(), 1);
    channel_record_store::entry found;
    QVERIFY(set.store(1)->find(4, out[1].index, found));
    QCOMPARE(found.record, out[1].record);
    QVERIFY(!set.store(1)->find(3, out[1].index, found));
    // The index holds for the same record of the channel in any search, and differs on another channel.
    std::vector<channel_record_store::entry> again, other;
    record_store_set().store(1)->store(4, batch.data(), batch.size(), 3, {}, 0, again);
    set.store(2)->store(4, batch.data(), batch.size(), 3, {}, 0, other);
    QCOMPARE(again[1].index, out[1].index);
    QVERIFY(other[1].index != out[1].index);
    QCOMPARE(channel_record_store::hash(reinterpret_cast<const uint8_t *>("hello"), 5, 0), 0x248bfa47u);
}

void tst_wrapperrecords::recordsBroughtToTheirFormat()
{
    // A format 3 record where format 5 was asked for: zero-extended, its size set, no text address taken from it.
    zqTestRecord shorter = dayRecord(3, 8, 2, {2, 0, 0, 9});
    const std::vector<uint8_t> batch = batchOf({shorter, shorter});
    channel_record_store store(0, 0, std::string());
    std::vector<channel_record_store::entry> out;
    QVERIFY(store.store(5, batch.data(), batch.size(), 2, {R"({"record_type_arr":["md"]})"}, 0, out));
    QCOMPARE(out.size(), size_t(2));
    QCOMPARE(out[0].record.size(), size_t(84));
    QCOMPARE(out[0].record[0], uint8_t(84));
    QVERIFY(std::equal(out[0].record.begin() + 4, out[0].record.begin() + 56, shorter.data() + 4));
    QVERIFY(std::all_of(out[0].record.begin() + 56, out[0].record.end(), [](uint8_t b) { return b == 0; }));
    QCOMPARE(out[0].text, std::string(R"({"record_type_arr":["md"]})"));
    QCOMPARE(out[1].text, std::string());
    // A format 5 record whose address field is set gives the same index as one whose field is not.
    zqTestRecord withAddress = dayRecord(5, 8, 2, {2});
    withAddress.u64(wrapper_record::kTextAt, 0x7f0012345678ull);
    const std::vector<uint8_t> pair = batchOf({withAddress, dayRecord(5, 8, 2, {2})});
    QVERIFY(store.store(5, pair.data(), pair.size(), 2, {}, 0, out));
    QCOMPARE(out[0].index, out[1].index);
    QCOMPARE(out[0].record, out[1].record);
}

void tst_wrapperrecords::recordJson_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QList<uint>>("newTypes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shownTypes");
    QTest::addColumn<QString>("typeList");
    QTest::newRow("format 3") << 3 << QList<uint>{2, 0, 7, 0} << "" << "[2,0,7,0]" << "";
    QTest::newRow("format 4") << 4 << QList<uint>{0, 7, 0, 0} << "" << "[0,7,0,0]" << "";
    QTest::newRow("format 5 up to the last type set")
        << 5 << QList<uint>{0, 7, 0, 0} << R"({"record_type_arr":["md",3]})" << "[0,7]" << R"(["md",3])";
    QTest::newRow("format 5 without types") << 5 << QList<uint>{0, 0, 0, 0} << "not json" << "[0]" << "";
}

void tst_wrapperrecords::recordJson()
{
    QFETCH(int, format);
    QFETCH(QList<uint>, newTypes);
    QFETCH(QString, text);
    QFETCH(QString, shownTypes);
    QFETCH(QString, typeList);
    zqTestRecord r = dayRecord(format, 8, 2, std::vector<uint32_t>(newTypes.begin(), newTypes.end()));
    if (format != 3) {
        r.u32(wrapper_record::kRecordIdAt, 31).u32(wrapper_record::kDiskEventIdAt, uint32_t(-2));
        r.u8(wrapper_record::kDstFlagAt, 1).u8(wrapper_record::kLockAt, 5);
        // A name that fills its field without an end.
        r.text(wrapper_record::kTypeNameAt, "abcdefgh");
    }
    const Json::Value v = wrapper_record::record_json(format, r.data(), 77, text.toStdString(), 9);
    QCOMPARE(v["index"].asUInt(), 77u);
    QCOMPARE(v["rsp"].asUInt64(), 9ull);
    QCOMPARE(v["size"].asUInt(), 4096u);
    QCOMPARE(v["type"].asUInt(), 2u);
    QCOMPARE(v["time"].asString(), std::string("2024-03-05 08:00:00 - 2024-03-05 09:00:00"));
    QCOMPARE(v["union flag"].asInt(), format - 2);
    QCOMPARE(zqCompact(v["New type"]), shownTypes);
    QCOMPARE(v.isMember("record type arr") ? zqCompact(v["record type arr"]) : QString(), typeList);
    QCOMPARE(v.isMember("record id"), format != 3);
    if (format != 3) {
        QCOMPARE(v["record id"].asInt(), 31);
        QCOMPARE(v["disk event id"].asInt(), -2);
        QCOMPARE(v["dst flag"].asInt(), 1);
        QCOMPARE(v["lock"].asBool(), true);
        QCOMPARE(v["new str record type"].asString(), std::string("abcdefgh"));
    }
}

void tst_wrapperrecords::copies()
{
    int a = 0, b = 0;
    wrapper_record_copies::copy c;
    c.channel = 2;
    c.format = 4;
    c.record.assign(76, 1);
    const uint64_t id = wrapper_record_copies::add(&a, c);
    QVERIFY(id != 0);
    QCOMPARE(wrapper_record_copies::add(&a, c), id);
    c.channel = 3;
    const uint64_t other = wrapper_record_copies::add(&a, c);
    QVERIFY(other != id);
    wrapper_record_copies::copy found;
    QVERIFY(wrapper_record_copies::find(&a, id, found));
    QCOMPARE(found.channel, 2);
    QCOMPARE(found.record, c.record);
    // Another device does not know the id; nobody knows one never handed out.
    QVERIFY(!wrapper_record_copies::find(&b, id, found));
    QVERIFY(!wrapper_record_copies::find(&a, other + 1000, found));
    QCOMPARE(wrapper_record_copies::count(&a), size_t(2));
    wrapper_record_copies::forget(&a);
    QCOMPARE(wrapper_record_copies::count(&a), size_t(0));
    QVERIFY(!wrapper_record_copies::find(&a, id, found));
}

ZQ_TEST_MAIN(tst_wrapperrecords)
#include "tst_wrapperrecords.moc"
