#include "platform/qt/qt_single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

namespace celes::platform {

namespace {
constexpr char kShown[] = "shown\n";
constexpr char kGone[] = "gone\n";
constexpr char kRefused[] = "refused\n";

// The command numbers after "activate", or nothing when the line is not a request a window takes
// whole: another first word, a word that is not a number, more numbers than are handed over.
std::optional<std::vector<int>> CommandsOf(const QByteArray& line) {
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.isEmpty() || words.front() != "activate") return std::nullopt;
    if (words.size() - 1 > QtSingleInstance::kMaxHandedOverCommands) return std::nullopt;
    std::vector<int> commands;
    for (qsizetype i = 1; i < words.size(); ++i) {
        bool ok = false;
        const int id = words[i].toInt(&ok);
        if (!ok) return std::nullopt;
        commands.push_back(id);
    }
    return commands;
}

// FNV-1a: a short, stable name for a folder's path.
std::string PathHash(const std::string& path) {
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : path) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// Whether the process at the other end of a connected local socket runs as this user: a socket
// another user left under the expected name is never told this user's commands.
bool PeerIsThisUser(const QLocalSocket& socket) {
    struct ucred cred {};
    socklen_t size = sizeof cred;
    const auto fd = static_cast<int>(socket.socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0) return false;
    return cred.uid == ::getuid();
}
}  // namespace

std::string QtSingleInstance::SocketPathFor(const std::string& name, const std::string& lockDir) {
    const std::string user = std::to_string(::getuid());
    // The socket sits beside the lock, in the same private folder: a bare name would put it in the
    // shared temporary folder, where a start in another session (another $XDG_RUNTIME_DIR) would
    // replace it and its window would stop being found.
    const std::string beside = lockDir + "/" + name + "-" + user + ".sock";
    // A socket's path has room for about a hundred bytes; a deeper folder falls back to the
    // temporary one rather than leaving the window impossible to find, under a name that carries
    // the lock folder's, so that each session still finds its own window there.
    if (beside.size() <= 100) return beside;
    return QDir::tempPath().toStdString() + "/" + name + "-" + user + "-" + PathHash(lockDir) + ".sock";
}

QtSingleInstance::QtSingleInstance(std::string name, std::string lockDir) : name_(std::move(name)) {
    if (lockDir.empty()) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        lockDir = (runtime && *runtime == '/') ? std::string(runtime) : QDir::tempPath().toStdString();
    }
    lockPath_ = lockDir + "/" + name_ + "-" + std::to_string(::getuid()) + ".lock";
    socketPath_ = SocketPathFor(name_, lockDir);
}

QtSingleInstance::~QtSingleInstance() {
    server_.reset();
    if (lockFd_ >= 0) ::close(lockFd_);
}

QString QtSingleInstance::serverName() const {
    return QString::fromStdString(socketPath_);
}

bool QtSingleInstance::tryLock() {
    const int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return true;  // no place for a lock: run rather than refuse to start
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    lockFd_ = fd;
    return true;
}

bool QtSingleInstance::acquire() {
    if (lockFd_ >= 0) return true;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(lockPath_).parent_path(), ec);
    if (!tryLock()) {
        const Answer answer = askRunning();
        if (answer == Answer::Shown || answer == Answer::Refused) {
            reachedRunning_ = answer == Answer::Shown;
            refused_ = answer == Answer::Refused;
            return false;
        }
        // The holder is ending or does not answer: its lock goes with it.
        QElapsedTimer waited;
        waited.start();
        bool locked = false;
        while (!(locked = tryLock()) && waited.elapsed() < kLockWaitMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!locked) {
            std::fprintf(stderr,
                         "celes: the running instance (lock %s) does not answer; starting another one\n",
                         lockPath_.c_str());
            return true;
        }
    }
    listen();
    return true;
}

void QtSingleInstance::listen() {
    // Holding the lock, any socket left by an instance that ended is ours to replace.
    QLocalServer::removeServer(serverName());
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) serve(s);
    });
    server_->listen(serverName());
}

void QtSingleInstance::serve(QLocalSocket* s) {
    QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    if (server_->findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly).size() > kMaxConnections) {
        s->abort();
        s->deleteLater();
        return;
    }
    // No more than one request line is ever held: past it the socket stops taking bytes in, and
    // the connection is dropped below. One that does not finish its line in time is dropped too.
    s->setReadBufferSize(kRequestLimit);
    QTimer::singleShot(kAnswerWaitMs, s, [s] {
        s->abort();
        s->deleteLater();
    });
    auto answered = std::make_shared<bool>(false);
    QObject::connect(s, &QLocalSocket::readyRead, s, [this, s, answered] {
        if (*answered) {
            s->skip(s->bytesAvailable());
            return;
        }
        if (!s->canReadLine()) {
            if (s->bytesAvailable() < kRequestLimit) return;  // the line may still come
            *answered = true;
            s->write(kRefused);
            s->flush();
            s->abort();
            s->deleteLater();
            return;
        }
        *answered = true;
        const std::optional<std::vector<int>> commands = CommandsOf(s->readLine(kRequestLimit));
        s->skip(s->bytesAvailable());
        if (!commands) {
            s->write(kRefused);
            s->flush();
            s->disconnectFromServer();
            return;
        }
        const bool shown = !hasWindow_ || hasWindow_();
        if (shown && handler_) handler_(*commands);
        s->write(shown ? kShown : kGone);
        s->flush();
        s->disconnectFromServer();
        if (!shown && gone_) gone_();
    });
}

QtSingleInstance::Answer QtSingleInstance::askRunning() const {
    // More commands than a window takes over are not sent in part: the user is told, and this
    // start ends with failure (the window would refuse them all the same).
    if (forwarded_.size() > static_cast<std::size_t>(kMaxHandedOverCommands)) {
        std::fprintf(stderr,
                     "celes: a window is already running (lock %s) and takes over at most %d --command "
                     "options; %zu were given, so none was handed over\n",
                     lockPath_.c_str(), kMaxHandedOverCommands, forwarded_.size());
        return Answer::Refused;
    }
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(kAnswerWaitMs)) return Answer::Silent;
    if (!PeerIsThisUser(socket)) {
        std::fprintf(stderr, "celes: the socket %s belongs to another user; it was not used\n",
                     socketPath_.c_str());
        return Answer::Silent;
    }
    std::string request = "activate";
    for (int id : forwarded_) request.append(" ").append(std::to_string(id));
    request += "\n";
    socket.write(request.data(), static_cast<qint64>(request.size()));
    socket.waitForBytesWritten(kAnswerWaitMs);
    QElapsedTimer waited;
    waited.start();
    while (!socket.canReadLine() && waited.elapsed() < kAnswerWaitMs) {
        if (!socket.waitForReadyRead(static_cast<int>(kAnswerWaitMs - waited.elapsed()))) break;
    }
    if (!socket.canReadLine()) return Answer::Silent;
    const QByteArray line = socket.readLine(kRequestLimit);
    socket.disconnectFromServer();
    if (line == kShown) return Answer::Shown;
    if (line == kRefused) {
        std::fprintf(stderr,
                     "celes: the running window (socket %s) refused the %zu commands handed over; none "
                     "was run\n",
                     socketPath_.c_str(), forwarded_.size());
        return Answer::Refused;
    }
    return Answer::Gone;
}

bool QtSingleInstance::activateRunning() {
    return reachedRunning_ && !refused_;
}

}  // namespace celes::platform
