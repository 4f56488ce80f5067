#pragma once
// A shipped data file mapped read-only into memory, so a large file (the deep star zones) costs
// only the pages a chart touches. It is opened the way every file of the program is (without
// blocking, a regular file only), and the mapping lives as long as the object.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace celes {

class MappedFile {
  public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps `path`; false with `error` set (naming the path) when it is missing, not a regular file,
    // empty or cannot be mapped. A previous mapping is released first.
    bool open(const std::string& path, std::string* error = nullptr);
    void close();

    bool isOpen() const { return data_ != nullptr; }
    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }
    std::size_t size() const { return size_; }

  private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace celes
