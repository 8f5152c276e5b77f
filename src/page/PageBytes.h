#pragma once
// The operand bytes of one page command. A report records tens of thousands of commands, nearly
// all of a few dozen bytes: those are held inside the command, only longer ones (long texts,
// arcs, polygons) on the heap, so recording and dropping a report costs few allocations.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

class TPgBytes {
public:
    static constexpr size_t kInline = 60;

    TPgBytes() = default;
    // n zero bytes.
    explicit TPgBytes(size_t n) : size_(static_cast<uint32_t>(n)) {
        if (n > kInline)
            heap_ = std::make_unique<uint8_t[]>(n);  // value-initialised: zeros
        else
            std::memset(inline_, 0, n);
    }
    TPgBytes(const TPgBytes& o) : TPgBytes(o.size()) { std::memcpy(data(), o.data(), o.size()); }
    TPgBytes(TPgBytes&& o) noexcept : heap_(std::move(o.heap_)), size_(o.size_) {
        if (!heap_) std::memcpy(inline_, o.inline_, size_);
        o.size_ = 0;
    }
    TPgBytes& operator=(const TPgBytes& o) {
        if (this != &o) *this = TPgBytes(o);
        return *this;
    }
    TPgBytes& operator=(TPgBytes&& o) noexcept {
        if (this != &o) {
            heap_ = std::move(o.heap_);
            size_ = o.size_;
            if (!heap_) std::memcpy(inline_, o.inline_, size_);
            o.size_ = 0;
        }
        return *this;
    }
    ~TPgBytes() = default;

    // n zero bytes in place of the old ones.
    void Assign(size_t n) {
        size_ = static_cast<uint32_t>(n);
        if (n > kInline) {
            heap_ = std::make_unique<uint8_t[]>(n);
        } else {
            heap_.reset();
            std::memset(inline_, 0, n);
        }
    }

    uint8_t* data() { return heap_ ? heap_.get() : inline_; }
    const uint8_t* data() const { return heap_ ? heap_.get() : inline_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    uint8_t& operator[](size_t i) { return data()[i]; }
    uint8_t operator[](size_t i) const { return data()[i]; }
    const uint8_t* begin() const { return data(); }
    const uint8_t* end() const { return data() + size_; }

private:
    std::unique_ptr<uint8_t[]> heap_;
    uint32_t size_ = 0;
    uint8_t inline_[kInline];
};
