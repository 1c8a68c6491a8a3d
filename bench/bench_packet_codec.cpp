// Encode and decode of a 100 000 x 20 data packet, beside the floor of a memory copy of as many
// bytes as its JSON, and the memory the loaded packet holds against the JSON's size. The codec
// splits a packet this large into row ranges written and read at once on several threads; the
// "Whole" figures are the same work on the calling thread alone, for the gain of the split.
#include "packet_json.h"
#include "parallel_ranges.h"
#include "wire_codec.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <map>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int rowCount = 100000;

// 20 columns of the kinds a stock or sales list carries; about one cell in twenty is NULL.
DataPacket makePacket()
{
    const QList<FieldDef> fields = {
        {u"P_ID"_s, FieldType::String, 50},
        {u"P_Name"_s, FieldType::String, 100},
        {u"P_Gg"_s, FieldType::String, 50},
        {u"P_Dw"_s, FieldType::String, 10},
        {u"Ck_Name"_s, FieldType::String, 50},
        {u"Ghs_Name"_s, FieldType::String, 100},
        {u"Bz"_s, FieldType::Memo},
        {u"Sl"_s, FieldType::Integer},
        {u"Kc_Sl"_s, FieldType::Integer},
        {u"Xh"_s, FieldType::Integer},
        {u"Lx"_s, FieldType::Integer},
        {u"Row_ID"_s, FieldType::LargeInt},
        {u"Bill_ID"_s, FieldType::LargeInt},
        {u"Dzl"_s, FieldType::Float},
        {u"Sl_F"_s, FieldType::Float},
        {u"Dj"_s, FieldType::Currency},
        {u"Zje"_s, FieldType::Currency},
        {u"Cb"_s, FieldType::Currency},
        {u"Rq"_s, FieldType::DateTime},
        {u"Sfjs"_s, FieldType::Boolean},
    };
    const QString names[] = {u"刹车片"_s,     u"机油滤清器"_s, u"Air filter"_s,
                             u"火花塞 NGK"_s, u"雨刮器"_s,     u"Brake disc front"_s};
    DataPacket packet(fields);
    packet.reserveRows(rowCount);
    std::mt19937 engine(42);
    const auto random = [&engine] { return int(engine() % 1000000007u); };
    for (int row = 0; row < rowCount; ++row) {
        packet.appendRow();
        const auto present = [&] { return random() % 20 != 0; };
        if (present()) {
            packet.setText(row, 0, u"P%1"_s.arg(row, 6, 10, QLatin1Char('0')));
        }
        if (present()) {
            packet.setText(row, 1, names[random() % 6] + u" %1"_s.arg(random() % 1000));
        }
        if (present()) {
            packet.setText(row, 2, u"%1x%2mm"_s.arg(random() % 500).arg(random() % 90));
        }
        if (present()) {
            packet.setText(row, 3, random() % 2 ? u"个"_s : u"套"_s);
        }
        if (present()) {
            packet.setText(row, 4, u"主仓库"_s);
        }
        if (present()) {
            packet.setText(row, 5, u"广州汽配有限公司 %1"_s.arg(random() % 50));
        }
        if (present()) {
            packet.setText(row, 6, random() % 4 ? QString() : u"客户自带 \"备注\""_s);
        }
        for (int c = 7; c <= 10; ++c) {
            if (present()) {
                packet.setInteger(row, c, qint64(random() % 100000) - 500);
            }
        }
        for (int c = 11; c <= 12; ++c) {
            if (present()) {
                packet.setInteger(row, c, qint64(random()) * 4096 + row);
            }
        }
        for (int c = 13; c <= 14; ++c) {
            if (present()) {
                packet.setNumber(row, c, double(random() % 10000) / 9973.0);
            }
        }
        for (int c = 15; c <= 17; ++c) {
            if (present()) {
                packet.setCurrency(row, c, Currency::fromUnits(qint64(random() % 100000000) - 1000000));
            }
        }
        if (present()) {
            packet.setText(row, 18,
                           u"2026-%1-%2 %3:%4:%5"_s.arg(1 + random() % 12, 2, 10, QLatin1Char('0'))
                               .arg(1 + random() % 28, 2, 10, QLatin1Char('0'))
                               .arg(random() % 24, 2, 10, QLatin1Char('0'))
                               .arg(random() % 60, 2, 10, QLatin1Char('0'))
                               .arg(random() % 60, 2, 10, QLatin1Char('0')));
        }
        if (present()) {
            packet.setBoolean(row, 19, random() % 2);
        }
    }
    return packet;
}

const DataPacket &packet()
{
    static const DataPacket instance = makePacket();
    return instance;
}

const QByteArray &wireText()
{
    static const QByteArray instance = wire::encodePacket(packet());
    return instance;
}

void BM_EncodePacket(benchmark::State &state)
{
    for (auto _ : state) {
        QByteArray out = wire::encodePacket(packet());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * wireText().size());
}

void BM_DecodePacket(benchmark::State &state)
{
    QString error;
    for (auto _ : state) {
        std::optional<DataPacket> decoded = wire::decodePacket(wireText(), &error);
        if (!decoded) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        benchmark::DoNotOptimize(decoded->rowCount());
    }
    state.SetBytesProcessed(state.iterations() * wireText().size());
}

void BM_EncodePacketWhole(benchmark::State &state)
{
    for (auto _ : state) {
        QByteArray out;
        {
            json::Writer w(out);
            packet_json::write(w, packet(), packet_json::RowSplit{1});
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * wireText().size());
}

void BM_DecodePacketWhole(benchmark::State &state)
{
    for (auto _ : state) {
        json::Reader r(wireText());
        QByteArray scratch;
        QByteArrayView key;
        DataPacket decoded;
        if (!r.expect('{') || !r.readString(key, scratch) || !r.expect(':') ||
            !packet_json::readMembers(r, key, decoded, 1, packet_json::RowSplit{1})) {
            state.SkipWithError(qPrintable(r.error()));
            break;
        }
        benchmark::DoNotOptimize(decoded.rowCount());
    }
    state.SetBytesProcessed(state.iterations() * wireText().size());
}

// The first `rows` rows of the packet, and their JSON.
const std::pair<DataPacket, QByteArray> &firstRows(int rows)
{
    static std::map<int, std::pair<DataPacket, QByteArray>> cache;
    auto found = cache.find(rows);
    if (found == cache.end()) {
        DataPacket part(packet().fields());
        for (int row = 0; row < rows; ++row) {
            part.appendRowFrom(packet(), row);
        }
        QByteArray text = wire::encodePacket(part);
        found = cache.emplace(rows, std::pair{std::move(part), std::move(text)}).first;
    }
    return found->second;
}

// Where splitting starts to pay: packets of range(0) rows, written or read whole (range(1) = 1) or
// as their size splits them (range(1) = 0).
void BM_EncodeRows(benchmark::State &state)
{
    const DataPacket &part = firstRows(int(state.range(0))).first;
    for (auto _ : state) {
        QByteArray out;
        {
            json::Writer w(out);
            packet_json::write(w, part, packet_json::RowSplit{int(state.range(1))});
        }
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_DecodeRows(benchmark::State &state)
{
    const QByteArray &text = firstRows(int(state.range(0))).second;
    for (auto _ : state) {
        json::Reader r(text);
        QByteArray scratch;
        QByteArrayView key;
        DataPacket decoded;
        if (!r.expect('{') || !r.readString(key, scratch) || !r.expect(':') ||
            !packet_json::readMembers(r, key, decoded, 1, packet_json::RowSplit{int(state.range(1))})) {
            state.SkipWithError(qPrintable(r.error()));
            break;
        }
        benchmark::DoNotOptimize(decoded.rowCount());
    }
}

void sizesAroundTheSplit(benchmark::internal::Benchmark *b)
{
    for (const int rows : {1000, 2500, 5000, 10000, 25000}) {
        b->Args({rows, 1})->Args({rows, 0});
    }
}

// The floor: copying the JSON's bytes once, into a buffer that is not yet touched, as the codec's
// output is not.
void BM_MemcpyFloor(benchmark::State &state)
{
    const QByteArray &source = wireText();
    for (auto _ : state) {
        std::unique_ptr<char[]> target(new char[size_t(source.size())]);
        std::memcpy(target.get(), source.data(), size_t(source.size()));
        benchmark::DoNotOptimize(target.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * source.size());
}

BENCHMARK(BM_EncodePacket)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodePacketWhole)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodePacket)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodePacketWhole)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MemcpyFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeRows)->Apply(sizesAroundTheSplit)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DecodeRows)->Apply(sizesAroundTheSplit)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Keep freed memory in the process. Without this, every iteration gets fresh pages from the
    // kernel (glibc returns blocks above 32 MB with munmap), and on a virtual machine the first touch
    // of a fresh page can cost tens of microseconds, which would swamp the codec being measured. The
    // first decode below still runs on fresh pages and is reported on its own.
    constexpr int keepAllMemory = 1 << 30;
    mallopt(M_MMAP_THRESHOLD, keepAllMemory);
    mallopt(M_TRIM_THRESHOLD, keepAllMemory);
    const qsizetype jsonBytes = wireText().size();
    QString error;
    const auto start = std::chrono::steady_clock::now();
    const std::optional<DataPacket> decoded = wire::decodePacket(wireText(), &error);
    const double firstDecodeMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!decoded || !(*decoded == packet())) {
        std::fprintf(stderr, "round trip failed: %s\n", qPrintable(error));
        return 1;
    }
    const qsizetype memory = decoded->memoryUsage();
    std::printf("packet: %d rows x %d fields; JSON %.1f MB; decoded packet holds %.1f MB (%.2f x the JSON)\n",
                decoded->rowCount(), decoded->fieldCount(), double(jsonBytes) / 1e6, double(memory) / 1e6,
                double(memory) / double(jsonBytes));
    std::printf("first decode, on fresh memory: %.1f ms; rows split over up to %d threads\n", firstDecodeMs,
                parallel_ranges::maxWorkers());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
