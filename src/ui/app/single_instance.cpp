#include "ui/app/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace quendalrix::ui {

namespace {

// Requests are "activate" or "open" lines; the settings file follows "open " up to the line end.
constexpr char kActivate[] = "activate\n";
constexpr char kOpenPrefix[] = "open ";
constexpr int kConnectMilliseconds = 3000;

QString ServerNameFor(const QString& folder) {
#ifdef _WIN32
  // Named pipes are global: a hash of the user's folder keeps one name per user.
  return "quendalrix-" + QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
#else
  return QDir(folder).filePath("quendalrix.socket");
#endif
}

}  // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString& folder, QObject* parent)
    : QObject(parent), serverName_(ServerNameFor(folder)), lock_(QDir(folder).filePath("quendalrix.lock")) {
  // A copy that died leaves its lock behind; the lock's process id tells that it is stale.
  lock_.setStaleLockTime(0);
}

SingleInstanceGuard::~SingleInstanceGuard() {
  if (server_ != nullptr) server_->close();
}

QString SingleInstanceGuard::UserFolder() {
  return ChooseUserFolder(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), QDir::tempPath(),
                          qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME")));
}

QString SingleInstanceGuard::ChooseUserFolder(const QString& runtimeFolder, const QString& temporaryFolder,
                                              const QString& userName) {
  if (!runtimeFolder.isEmpty() && IsPrivateFolder(runtimeFolder)) return runtimeFolder;
  // The temporary folder is shared by all users: another one may have made this folder first, to receive
  // the paths a later start hands over or to block every start. It is used only when it is this user's
  // own and private, checked after making it.
  const QString folder = QDir(temporaryFolder).filePath("quendalrix-" + userName);
  QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return IsPrivateFolder(folder) ? folder : QString();
}

bool SingleInstanceGuard::IsPrivateFolder(const QString& folder) {
#ifdef Q_OS_UNIX
  const QFileInfo info(folder);
  if (info.isSymLink() || !info.isDir() || info.ownerId() != static_cast<uint>(::geteuid())) return false;
  const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
  return (info.permissions() & others) == 0;
#else
  // Elsewhere the per-user folders are the system's own, and the socket is a named pipe of the user.
  return QFileInfo(folder).isDir();
#endif
}

SingleInstanceGuard::Outcome SingleInstanceGuard::Start(const QString& settingsFile) {
  if (!lock_.tryLock(0)) return HandOver(settingsFile);
  // The lock is ours, so a socket left by a copy that died can go.
  QLocalServer::removeServer(serverName_);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  server_->listen(serverName_);
  connect(server_, &QLocalServer::newConnection, this, &SingleInstanceGuard::ReadRequests);
  return Outcome::Primary;
}

SingleInstanceGuard::Outcome SingleInstanceGuard::HandOver(const QString& settingsFile) {
  QByteArray request = kActivate;
  if (!settingsFile.isEmpty())
    request = kOpenPrefix + QFileInfo(settingsFile).absoluteFilePath().toUtf8() + "\n";
  // The running copy may still be starting: try again until it listens.
  const QDeadlineTimer deadline(kConnectMilliseconds);
  while (!deadline.hasExpired()) {
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
      socket.write(request);
      const bool written = socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
      socket.disconnectFromServer();
      if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(500);
      if (written) return Outcome::HandedOver;
    }
    QThread::msleep(100);
  }
  return Outcome::NoAnswer;
}

void SingleInstanceGuard::ReadRequests() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto handle = [this, socket] {
      while (socket->canReadLine()) {
        const QString line = QString::fromUtf8(socket->readLine()).chopped(1);
        const QString settingsFile =
            line.startsWith(QLatin1String(kOpenPrefix)) ? line.mid(int(sizeof kOpenPrefix) - 1) : QString();
        // Delivered from the event loop, not from here: the receiver may ask a question, and the socket
        // that closes meanwhile is deleted inside the question's own event loop.
        QMetaObject::invokeMethod(
            this, [this, settingsFile] { emit ActivationRequested(settingsFile); }, Qt::QueuedConnection);
      }
      // One request per connection is all a later copy sends; anything longer is cut off.
      if (socket->bytesAvailable() > 4096) socket->abort();
    };
    connect(socket, &QLocalSocket::readyRead, this, handle);
    handle();
  }
}

}  // namespace quendalrix::ui
