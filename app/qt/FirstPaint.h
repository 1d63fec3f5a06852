#pragma once
// QUARNELL_FIRST_PAINT=1, for the start-up benchmark: once a window has been
// shown and painted for the first time, the program prints
// "first-paint <nanoseconds of CLOCK_MONOTONIC> peak-kb <largest resident
// set so far>" on stdout and then runs `done` (which closes the window). The benchmark starts the program and a
// minimal one the same way and compares the moments.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>

namespace quarnell {

// VmHWM of /proc/self/status: the peak of this program alone (the rusage
// figure would count the memory of the process that started it).
inline long peakResidentKb() {
    long kb = 0;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr)
            if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atol(line + 6);
        std::fclose(status);
    }
    return kb;
}

inline bool firstPaintWanted() {
    const char* wanted = std::getenv("QUARNELL_FIRST_PAINT");
    return wanted != nullptr && wanted[0] == '1';
}

class FirstPaintProbe : public QObject {
public:
    // Watches window; runs done once after its first paint. Owned by window.
    FirstPaintProbe(QWidget* window, std::function<void()> done) : QObject(window), done_(std::move(done)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            watched->removeEventFilter(this);
            // Queued: runs once the paint of the whole window is through.
            QTimer::singleShot(0, this, [this] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("first-paint %lld peak-kb %ld\n",
                            static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                            peakResidentKb());
                std::fflush(stdout);
                done_();
            });
        }
        return false;
    }

private:
    std::function<void()> done_;
    bool seen_ = false;
};

}  // namespace quarnell
