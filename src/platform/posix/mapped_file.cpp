#include "platform/posix/mapped_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/posix/file_safety.h"

namespace celes {

MappedFile::~MappedFile() {
    close();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        close();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void MappedFile::close() {
    if (data_) munmap(const_cast<std::uint8_t*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
}

bool MappedFile::open(const std::string& path, std::string* error) {
    close();
    RegularFileOpen f = OpenRegularFile(path);
    if (f.fd < 0) {
        if (error) *error = path + ": " + f.reason;
        return false;
    }
    if (f.size == 0) {
        ::close(f.fd);
        if (error) *error = path + ": 空のファイルです";
        return false;
    }
    void* p = mmap(nullptr, static_cast<std::size_t>(f.size), PROT_READ, MAP_PRIVATE, f.fd, 0);
    const int err = errno;
    ::close(f.fd);  // the mapping keeps the file
    if (p == MAP_FAILED) {
        if (error) *error = path + ": 読み込めません（" + std::strerror(err) + "）";
        return false;
    }
    data_ = static_cast<const std::uint8_t*>(p);
    size_ = static_cast<std::size_t>(f.size);
    return true;
}

}  // namespace celes
