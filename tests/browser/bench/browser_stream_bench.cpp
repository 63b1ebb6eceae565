// The frame stream's cost per frame on frames recorded from the real agent-browser (a text and
// colour page scrolled, at 1280 by 720 and 1920 by 1080; record_frames.py), beside outside
// references in the same run. All times are processor time, so other work on the machine does
// not tilt them.
//   BM_FramePath/<size>: one message at a time on one thread, the stream thread's steps: the
//     text as Qt WebSockets hands it (UTF-16) back to UTF-8, the message's JSON, Base64, JPEG to
//     BGRA and the hand-over into the panel's slot. `ms` per frame and `fps` on one core (goal:
//     120 at 1080p); `python_ms`, Python's json.loads + base64 + Pillow to RGBA on the same
//     messages, and `ratio` = python_ms / ms (goal >= 1.5); `tjbench_ms`, tjbench's decode-only
//     time on the same JPEGs into BGRX, and `tj_ratio` = ms / tjbench_ms (goal <= 1.2).
//   BM_Replay/<size>: a local websocket peer on a thread of its own sends the messages to a real
//     session as fast as it reads them; `stream_ms` is the stream thread's processor time per
//     frame, `fps` the frames it decoded per second of wall time.

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QString>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtWebSockets/QWebSocket>
#include <QtWebSockets/QWebSocketServer>

#include <dirent.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "browser/browser_stream.h"
#include "browser/frame_decode.h"
#include "browser/stream_message.h"
#include "jobs/jobs.h"

namespace {

using namespace qc;
using namespace qc::browser;

double thread_cpu_ms() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

const char* kSizes[] = {"720p", "1080p"};

std::vector<std::string> frames(int size) {
  std::vector<std::string> out;
  std::string file = QC_BENCH_DIR;
  file.append("/frames-").append(kSizes[size]).append(".jsonl");
  std::ifstream f(file);
  for (std::string line; std::getline(f, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    ::pclose(p);
  }
  return out;
}

// Python's milliseconds per frame on the same file, best of three passes; 0 when it cannot run.
double python_ms(int size) {
  const std::string out = run("/usr/bin/python3 " + std::string(QC_BENCH_DIR) + "/python_frames.py " +
                              std::string(QC_BENCH_DIR) + "/frames-" + kSizes[size] + ".jsonl 3 2>/dev/null");
  return out.empty() ? 0 : std::stod(out);
}

// tjbench's decode-only milliseconds per frame over the file's JPEGs (their mean); 0 without it.
double tjbench_ms(const std::vector<std::string>& messages) {
  const std::string dir = QDir::tempPath().toStdString() + "/qc-tjbench-" + std::to_string(::getpid());
  QDir().mkpath(QString::fromStdString(dir));
  double total = 0;
  int counted = 0;
  std::string jpeg;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    auto m = parse_stream_message(messages[i]);
    if (!m || !decode_base64(m->text, jpeg)) continue;
    const std::string path = dir + "/" + std::to_string(i) + ".jpg";
    std::ofstream(path, std::ios::binary) << jpeg;
    const std::string out = run("tjbench " + path + " -bgrx -benchtime 1 -warmup 0.3 -nowrite 2>/dev/null");
    const auto at = out.find("Frame rate:");
    if (at == std::string::npos) continue;
    const double fps = std::stod(out.substr(at + 11));
    if (fps > 0) {
      total += 1000 / fps;
      ++counted;
    }
    std::remove(path.c_str());
  }
  ::rmdir(dir.c_str());
  return counted ? total / counted : 0;
}

void BM_FramePath(benchmark::State& state) {
  const int size = int(state.range(0));
  const std::vector<std::string> texts = frames(size);
  if (texts.empty()) return state.SkipWithError("no recorded frames");
  // As Qt WebSockets hands a text message over.
  std::vector<QString> messages;
  for (const auto& t : texts) messages.push_back(QString::fromUtf8(t.data(), qsizetype(t.size())));
  FrameDecoder decoder;
  StreamShared shared;
  std::uint64_t serial = 0, woken = 0;
  double spent = 0;
  for (auto _ : state) {
    const double start = thread_cpu_ms();
    for (const QString& text : messages) {
      const QByteArray utf8 = text.toUtf8();
      auto m = parse_stream_message(std::string_view(utf8.constData(), std::size_t(utf8.size())));
      if (!m || m->kind != StreamMessage::Kind::Frame) return state.SkipWithError("not a frame");
      auto frame = decode_frame(decoder, *m, ++serial);
      if (!frame) return state.SkipWithError("a frame did not decode");
      woken += hand_over(shared, std::move(*frame));
      shared.latest_frame.clear();  // the panel took it
    }
    spent += thread_cpu_ms() - start;
  }
  const double ms = spent / double(serial);
  const double python = python_ms(size);
  const double tj = tjbench_ms(texts);
  state.counters["ms"] = ms;
  state.counters["fps"] = 1000 / ms;
  state.counters["python_ms"] = python;
  state.counters["ratio"] = python > 0 ? python / ms : 0;
  state.counters["tjbench_ms"] = tj;
  state.counters["tj_ratio"] = tj > 0 ? ms / tj : 0;
  state.counters["woken"] = double(woken);
}
BENCHMARK(BM_FramePath)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// The processor time of this process's threads of that name, in milliseconds.
double threads_cpu_ms(const std::string& name) {
  double total = 0;
  const long ticks = ::sysconf(_SC_CLK_TCK);
  if (DIR* d = ::opendir("/proc/self/task")) {
    while (const dirent* e = ::readdir(d)) {
      if (e->d_name[0] == '.') continue;
      const std::string base = std::string("/proc/self/task/") + e->d_name;
      std::ifstream comm(base + "/comm");
      std::string n;
      std::getline(comm, n);
      if (n != name) continue;
      std::ifstream stat(base + "/stat");
      std::string all((std::istreambuf_iterator<char>(stat)), {});
      std::istringstream fields(all.substr(all.rfind(')') + 2));
      std::string field;
      std::vector<std::string> f;
      while (fields >> field) f.push_back(field);
      if (f.size() > 13) total += double(std::stol(f[11]) + std::stol(f[12])) * 1000.0 / double(ticks);
    }
    ::closedir(d);
  }
  return total;
}

// Sends `count` messages, cycling through `texts`, to the first client, then waits.
class Peer : public QThread {
 public:
  Peer(std::vector<std::string> texts, int count) : texts_(std::move(texts)), count_(count) {}
  quint16 port() const { return port_.load(); }

 protected:
  void run() override {
    QWebSocketServer server(QStringLiteral("peer"), QWebSocketServer::NonSecureMode);
    server.listen(QHostAddress::LocalHost, 0);
    port_ = server.serverPort();
    QObject::connect(&server, &QWebSocketServer::newConnection, [&] {
      QWebSocket* s = server.nextPendingConnection();
      for (int i = 0; i < count_; ++i) s->sendTextMessage(QString::fromStdString(texts_[std::size_t(i) % texts_.size()]));
      s->flush();
    });
    exec();
  }

 private:
  std::vector<std::string> texts_;
  int count_;
  std::atomic<quint16> port_{0};
};

void BM_Replay(benchmark::State& state) {
  const int size = int(state.range(0));
  const std::vector<std::string> texts = frames(size);
  if (texts.empty()) return state.SkipWithError("no recorded frames");
  constexpr int kCount = 240;
  double cpu = 0, wall = 0;
  std::uint64_t decoded = 0;
  for (auto _ : state) {
    Peer peer(texts, kCount);
    peer.start();
    while (peer.port() == 0) QThread::msleep(1);
    const std::string dir = QDir::tempPath().toStdString() + "/qc-replay-" + std::to_string(::getpid());
    QDir().mkpath(QString::fromStdString(dir));
    std::ofstream(dir + "/bench.pid") << ::getpid();
    std::ofstream(dir + "/bench.stream") << peer.port();
    jobs::Jobs jobs;
    std::unique_ptr<BrowserSession> session;
    std::uint64_t last = 0;
    // The panel's side: each wake-up takes the newest frame, on this thread.
    process::BatchReceiver<BrowserEvent> events(
        [&](std::vector<BrowserEvent>&& batch) {
          for (const auto& e : batch)
            if (e.kind == BrowserEvent::Kind::FrameReady)
              if (auto frame = session->take_latest_frame()) last = frame->serial;
        },
        nullptr, 1 << 20);
    StreamConfig config;
    config.tool = "/bin/true";
    config.socket_dir = dir;
    const double before = threads_cpu_ms("browser-stream");
    QElapsedTimer t;
    t.start();
    session = start_browser_stream(jobs, "bench", events.sender(), config);
    session->set_active(true);
    QTimer tick;
    tick.start(20);
    while (last < kCount && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    wall += double(t.elapsed());
    cpu += threads_cpu_ms("browser-stream") - before;
    decoded += last;
    session.reset();
    jobs.wait_idle();
    peer.quit();
    peer.wait();
    QDir(QString::fromStdString(dir)).removeRecursively();
  }
  state.counters["stream_ms"] = cpu / double(decoded);
  state.counters["fps"] = double(decoded) * 1000 / wall;
}
BENCHMARK(BM_Replay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
