// Preloaded into a viewer by bench/drag_fps.sh: logs the moment of every SDL_RenderPresent
// (nanoseconds of the real-time clock, one a line) to the file named by VELARO_PRESENT_LOG.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

struct SDL_Renderer;

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static const int log = [] {
        const char* path = std::getenv("VELARO_PRESENT_LOG");
        return path != nullptr ? open(path, O_WRONLY | O_CREAT | O_APPEND, 0644) : -1;
    }();
    real(renderer);
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    char line[32];
    const int length = std::snprintf(line, sizeof line, "%lld\n",
                                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    if (log >= 0 && write(log, line, static_cast<size_t>(length)) < 0) {
        // Nothing to do: the benchmark then reports fewer frames.
    }
}
