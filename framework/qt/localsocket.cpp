/*
 * Tries a real connection and closes it at once, sending nothing; any failure counts as no answer.
 */
#include "localsocket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

bool LocalSocketAnswers(const std::string& name, bool abstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;  // an abstract name starts with a zero byte
    // Keeps one byte of the zeroed array free, which ends a path.
    if (offset + name.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path + offset, name.c_str(), name.size());
    // Abstract names end by length alone: counting trailing zeros would name another socket.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + name.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool answers = socket >= 0 && ::connect(socket, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    if (socket >= 0)
        ::close(socket);
    return answers;
}
