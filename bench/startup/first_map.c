/*
 * first_map: launch a program and measure how long it takes until it puts a
 * window on screen, then optionally sample its resident memory once it has
 * settled.
 *
 *   first_map [options] -- CMD [ARGS...]
 *
 * Options:
 *   --timeout S          give up if no (named) window is mapped within S
 *                        seconds of exec (default 30)
 *   --after-map-wait S   keep the child running S seconds after the map we
 *                        wait for, then read its VmRSS (default 0)
 *   --name TITLE         start the countdown only once a window whose
 *                        WM_NAME / _NET_WM_NAME equals TITLE is mapped
 *                        (a splash or progress window usually comes first)
 *   --any-client         count windows of any client, not only those whose
 *                        _NET_WM_PID is the child or one of its descendants
 *   --log FILE           send the child's stdout and stderr to FILE, so
 *                        they never mix with our result line
 *
 * Output, one line on stdout:
 *   first_map_ms=<x> rss_kib=<y> [named_map_ms=<z>]
 * On failure the missing values are "NA", an error=<why> field is appended,
 * and the exit status is non-zero (2 timeout, 3 child exited early,
 * 4 exec failed, 5 no X display, 1 usage).
 *
 * Times are CLOCK_MONOTONIC, taken by the child just before execvp() and by
 * us when the MapNotify is read from the X connection.  Without a window
 * manager (bare Xvfb) top-level windows stay children of the root, so
 * SubstructureNotify on the root sees every map, override-redirect ones
 * included.  When a reparenting window manager is present the client window
 * is mapped inside a frame instead, so every new top-level also gets
 * StructureNotify selected on itself and reports its own MapNotify.
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <errno.h>
#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum {
    EXIT_OK = 0,
    EXIT_USAGE = 1,
    EXIT_TIMEOUT = 2,
    EXIT_CHILD_GONE = 3,
    EXIT_EXEC = 4,
    EXIT_NO_DISPLAY = 5,
};

static volatile sig_atomic_t g_stop_signal;
static pid_t g_child = -1;

static void on_stop_signal(int sig)
{
    g_stop_signal = sig;
}

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

/* Properties of windows that vanished between the event and our query are
 * expected; a BadWindow must not abort the measurement. */
static int ignore_x_errors(Display *dpy, XErrorEvent *ev)
{
    (void)dpy;
    (void)ev;
    return 0;
}

static void usage(void)
{
    fprintf(stderr,
            "usage: first_map [--timeout S] [--after-map-wait S] [--name TITLE]\n"
            "                 [--any-client] [--log FILE] -- CMD [ARGS...]\n");
}

/* ---- child bookkeeping ------------------------------------------------- */

static int child_exited(int *status)
{
    if (g_child <= 0)
        return 1;
    pid_t r = waitpid(g_child, status, WNOHANG);
    if (r == g_child) {
        g_child = -1;
        return 1;
    }
    return 0;
}

static void kill_and_reap(void)
{
    if (g_child <= 0)
        return;
    /* The child leads its own process group, so helpers it spawned go too. */
    kill(-g_child, SIGKILL);
    kill(g_child, SIGKILL);
    while (waitpid(g_child, NULL, 0) < 0 && errno == EINTR) {
    }
    g_child = -1;
}

static long read_vmrss_kib(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE *f = fopen(path, "r");
    if (!f)
        return -1;
    char line[256];
    long kib = -1;
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, "VmRSS:", 6) == 0) {
            kib = strtol(line + 6, NULL, 10);
            break;
        }
    }
    fclose(f);
    return kib;
}

static pid_t parent_of(pid_t pid)
{
    char path[64], buf[512];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    ssize_t n = read(fd, buf, sizeof buf - 1);
    close(fd);
    if (n <= 0)
        return -1;
    buf[n] = '\0';
    /* The command name may contain spaces and parentheses; the ppid follows
     * the last ')' and the one-letter state. */
    char *p = strrchr(buf, ')');
    if (!p)
        return -1;
    int ppid = -1;
    char state;
    if (sscanf(p + 1, " %c %d", &state, &ppid) != 2)
        return -1;
    return ppid;
}

static int is_child_or_descendant(pid_t pid, pid_t child)
{
    for (int depth = 0; pid > 1 && depth < 64; ++depth) {
        if (pid == child)
            return 1;
        pid = parent_of(pid);
    }
    return 0;
}

/* ---- X helpers --------------------------------------------------------- */

static Atom a_net_wm_pid, a_net_wm_name, a_utf8_string;

static long window_pid(Display *dpy, Window w)
{
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char *data = NULL;
    long pid = -1;
    if (XGetWindowProperty(dpy, w, a_net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &n,
                           &after, &data) == Success
        && data && type == XA_CARDINAL && format == 32 && n == 1)
        pid = (long)*(unsigned long *)data;
    if (data)
        XFree(data);
    return pid;
}

static int window_has_name(Display *dpy, Window w, const char *want)
{
    int match = 0;
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char *data = NULL;

    if (XGetWindowProperty(dpy, w, a_net_wm_name, 0, 4096, False, a_utf8_string, &type, &format,
                           &n, &after, &data) == Success
        && data && type == a_utf8_string && format == 8) {
        match = strlen(want) == n && memcmp(data, want, n) == 0;
    }
    if (data)
        XFree(data);
    if (match)
        return 1;

    XTextProperty tp;
    if (XGetWMName(dpy, w, &tp) && tp.value) {
        char **list = NULL;
        int count = 0;
        if (Xutf8TextPropertyToTextList(dpy, &tp, &list, &count) >= Success && list) {
            for (int i = 0; i < count && !match; ++i)
                match = strcmp(list[i], want) == 0;
            XFreeStringList(list);
        } else {
            match = tp.nitems == strlen(want) && memcmp(tp.value, want, tp.nitems) == 0;
        }
        XFree(tp.value);
    }
    return match;
}

/* A small set of top-level windows we have seen mapped, so a title set after
 * the map (PropertyNotify) can still satisfy --name. */
#define MAX_TRACKED 256
static Window g_mapped[MAX_TRACKED];
static int g_nmapped;

static int is_tracked(Window w)
{
    for (int i = 0; i < g_nmapped; ++i)
        if (g_mapped[i] == w)
            return 1;
    return 0;
}

static void track(Window w)
{
    if (!is_tracked(w) && g_nmapped < MAX_TRACKED)
        g_mapped[g_nmapped++] = w;
}

static void untrack(Window w)
{
    for (int i = 0; i < g_nmapped; ++i) {
        if (g_mapped[i] == w) {
            g_mapped[i] = g_mapped[--g_nmapped];
            return;
        }
    }
}

/* ---- output ------------------------------------------------------------ */

static void print_result(double first_ms, long rss, const char *name, double named_ms,
                         const char *error)
{
    char a[32] = "NA", b[32] = "NA", c[32] = "NA";
    if (first_ms >= 0)
        snprintf(a, sizeof a, "%.3f", first_ms);
    if (rss >= 0)
        snprintf(b, sizeof b, "%ld", rss);
    if (named_ms >= 0)
        snprintf(c, sizeof c, "%.3f", named_ms);
    printf("first_map_ms=%s rss_kib=%s", a, b);
    if (name)
        printf(" named_map_ms=%s", c);
    if (error)
        printf(" error=%s", error);
    printf("\n");
    fflush(stdout);
}

static double parse_seconds(const char *opt, const char *s)
{
    char *end = NULL;
    double v = s ? strtod(s, &end) : -1;
    if (!s || end == s || *end || v < 0) {
        fprintf(stderr, "first_map: %s needs a non-negative number of seconds\n", opt);
        exit(EXIT_USAGE);
    }
    return v;
}

int main(int argc, char **argv)
{
    double timeout_s = 30, after_wait_s = 0;
    const char *name = NULL;
    const char *log_path = NULL;
    int any_client = 0;
    int i = 1;
    for (; i < argc; ++i) {
        const char *a = argv[i];
        if (strcmp(a, "--") == 0) {
            ++i;
            break;
        } else if (strcmp(a, "--timeout") == 0) {
            timeout_s = parse_seconds(a, i + 1 < argc ? argv[i + 1] : NULL);
            ++i;
        } else if (strcmp(a, "--after-map-wait") == 0) {
            after_wait_s = parse_seconds(a, i + 1 < argc ? argv[i + 1] : NULL);
            ++i;
        } else if (strcmp(a, "--name") == 0) {
            if (i + 1 >= argc) {
                usage();
                return EXIT_USAGE;
            }
            name = argv[++i];
        } else if (strcmp(a, "--log") == 0) {
            if (i + 1 >= argc) {
                usage();
                return EXIT_USAGE;
            }
            log_path = argv[++i];
        } else if (strcmp(a, "--any-client") == 0) {
            any_client = 1;
        } else if (strcmp(a, "-h") == 0 || strcmp(a, "--help") == 0) {
            usage();
            return EXIT_OK;
        } else {
            fprintf(stderr, "first_map: unknown option %s\n", a);
            usage();
            return EXIT_USAGE;
        }
    }
    if (i >= argc) {
        usage();
        return EXIT_USAGE;
    }
    char **cmd = argv + i;

    int log_fd = -1;
    if (log_path) {
        log_fd = open(log_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (log_fd < 0) {
            fprintf(stderr, "first_map: cannot open %s: %s\n", log_path, strerror(errno));
            return EXIT_USAGE;
        }
    }

    setlocale(LC_ALL, "");
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "first_map: cannot open display '%s'\n", XDisplayName(NULL));
        print_result(-1, -1, name, -1, "no_display");
        return EXIT_NO_DISPLAY;
    }
    XSetErrorHandler(ignore_x_errors);
    a_net_wm_pid = XInternAtom(dpy, "_NET_WM_PID", False);
    a_net_wm_name = XInternAtom(dpy, "_NET_WM_NAME", False);
    a_utf8_string = XInternAtom(dpy, "UTF8_STRING", False);
    Window root = DefaultRootWindow(dpy);
    int xfd = ConnectionNumber(dpy);
    fcntl(xfd, F_SETFD, FD_CLOEXEC);

    /* Selected and acknowledged by the server before the child exists, so
     * no map can slip by. */
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_stop_signal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, NULL);
    sigaction(SIGTERM, &sa, NULL);
    sigaction(SIGHUP, &sa, NULL);

    /* The child reports its pre-exec timestamp, then either the pipe closes
     * on a successful exec (O_CLOEXEC) or it sends errno. */
    int pfd[2];
    if (pipe2(pfd, O_CLOEXEC) < 0) {
        perror("first_map: pipe2");
        return EXIT_EXEC;
    }
    fflush(NULL);
    pid_t pid = fork();
    if (pid < 0) {
        perror("first_map: fork");
        return EXIT_EXEC;
    }
    if (pid == 0) {
        close(pfd[0]);
        setpgid(0, 0);
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
        if (log_fd >= 0) {
            dup2(log_fd, STDOUT_FILENO);
            dup2(log_fd, STDERR_FILENO);
        }
        double t0 = now_ms();
        (void)!write(pfd[1], &t0, sizeof t0);
        execvp(cmd[0], cmd);
        int err = errno;
        (void)!write(pfd[1], &err, sizeof err);
        _exit(127);
    }
    g_child = pid;
    setpgid(pid, pid); /* also from here, whichever runs first */
    close(pfd[1]);
    if (log_fd >= 0)
        close(log_fd);

    double t0 = -1;
    int exec_err = 0;
    {
        ssize_t n;
        while ((n = read(pfd[0], &t0, sizeof t0)) < 0 && errno == EINTR) {
        }
        if (n != (ssize_t)sizeof t0) {
            fprintf(stderr, "first_map: child did not report its start time\n");
            kill_and_reap();
            print_result(-1, -1, name, -1, "exec_failed");
            return EXIT_EXEC;
        }
        while ((n = read(pfd[0], &exec_err, sizeof exec_err)) < 0 && errno == EINTR) {
        }
        close(pfd[0]);
        if (n == (ssize_t)sizeof exec_err) {
            fprintf(stderr, "first_map: cannot run %s: %s\n", cmd[0], strerror(exec_err));
            kill_and_reap();
            print_result(-1, -1, name, -1, "exec_failed");
            return EXIT_EXEC;
        }
    }

    double deadline = t0 + timeout_s * 1e3;
    double first_ms = -1, named_ms = -1;
    const char *error = NULL;
    int rc = EXIT_OK;

    /* Wait for the first map, and for the named window if asked for. */
    while (first_ms < 0 || (name && named_ms < 0)) {
        while (XPending(dpy) && (first_ms < 0 || (name && named_ms < 0))) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            double t = now_ms();
            Window w = None;
            if (ev.type == CreateNotify) {
                if (ev.xcreatewindow.parent == root)
                    XSelectInput(dpy, ev.xcreatewindow.window,
                                 StructureNotifyMask | PropertyChangeMask);
                continue;
            } else if (ev.type == MapNotify) {
                w = ev.xmap.window;
                if (is_tracked(w))
                    continue; /* same map seen via root and via the window */
            } else if (ev.type == UnmapNotify) {
                untrack(ev.xunmap.window);
                continue;
            } else if (ev.type == DestroyNotify) {
                untrack(ev.xdestroywindow.window);
                continue;
            } else if (ev.type == PropertyNotify) {
                if (!name || named_ms >= 0 || !is_tracked(ev.xproperty.window))
                    continue;
                if (ev.xproperty.atom != XA_WM_NAME && ev.xproperty.atom != a_net_wm_name)
                    continue;
                if (window_has_name(dpy, ev.xproperty.window, name))
                    named_ms = t - t0;
                continue;
            } else {
                continue;
            }

            if (!any_client) {
                long wpid = window_pid(dpy, w);
                if (wpid > 0 && !is_child_or_descendant((pid_t)wpid, pid))
                    continue; /* some other client's window */
            }
            track(w);
            if (first_ms < 0)
                first_ms = t - t0;
            if (name && named_ms < 0 && window_has_name(dpy, w, name))
                named_ms = t - t0;
        }
        if (first_ms >= 0 && (!name || named_ms >= 0))
            break;

        if (g_stop_signal) {
            error = "interrupted";
            rc = EXIT_CHILD_GONE;
            break;
        }
        int status;
        if (child_exited(&status)) {
            fprintf(stderr, "first_map: %s exited (status 0x%x) before %s\n", cmd[0], status,
                    first_ms < 0 ? "mapping a window" : "mapping the named window");
            error = "child_exited";
            rc = EXIT_CHILD_GONE;
            break;
        }
        double left = deadline - now_ms();
        if (left <= 0) {
            fprintf(stderr, "first_map: timed out after %.1f s waiting for %s\n", timeout_s,
                    first_ms < 0 ? "a window" : "the named window");
            error = "timeout";
            rc = EXIT_TIMEOUT;
            break;
        }
        /* Short poll slices so a dead child or a signal is noticed quickly;
         * X input still wakes us immediately. */
        struct pollfd p = { xfd, POLLIN, 0 };
        int slice = left < 50 ? (int)left + 1 : 50;
        poll(&p, 1, slice);
    }

    long rss = -1;
    if (rc == EXIT_OK) {
        double until = now_ms() + after_wait_s * 1e3;
        for (;;) {
            /* Keep draining so the server never blocks on our queue. */
            while (XPending(dpy)) {
                XEvent ev;
                XNextEvent(dpy, &ev);
            }
            int status;
            if (child_exited(&status)) {
                fprintf(stderr, "first_map: %s exited (status 0x%x) while settling\n", cmd[0],
                        status);
                error = "child_exited";
                rc = EXIT_CHILD_GONE;
                break;
            }
            if (g_stop_signal) {
                error = "interrupted";
                rc = EXIT_CHILD_GONE;
                break;
            }
            double left = until - now_ms();
            if (left <= 0) {
                rss = read_vmrss_kib(pid);
                break;
            }
            struct pollfd p = { xfd, POLLIN, 0 };
            poll(&p, 1, left < 50 ? (int)left + 1 : 50);
        }
    }

    kill_and_reap();
    XCloseDisplay(dpy);
    print_result(first_ms, rss, name, named_ms, error);
    return rc;
}
