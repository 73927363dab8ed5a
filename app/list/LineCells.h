#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The texts of one list line, kept in one block: a count, where each cell ends, and the
// characters of all cells one after the other. The characters are CP1250 bytes when every
// cell fits that code page (tag texts always do, being stored in it), UTF-16 otherwise. A
// hundred thousand lines of fifteen separate strings cost three times the memory and fifteen
// allocations a line; the views ask for the few cells they show (text()).
class LineCells {
public:
    LineCells() = default;
    LineCells(const LineCells& other);
    LineCells& operator=(const LineCells& other);
    LineCells(LineCells&&) noexcept = default;
    LineCells& operator=(LineCells&&) noexcept = default;

    int count() const;
    QString text(int cell) const;
    // The cell as CP1250 bytes appended to out; a character the code page lacks (a surrogate
    // pair counts as one) becomes '?'.
    void appendCp1250(int cell, std::string& out) const;

    // Collects the cells of a line in order; take() hands them over and starts anew, keeping
    // its buffers for the next line.
    class Builder {
    public:
        void addBytes(std::string_view cp1250);
        void addText(QStringView text);
        LineCells take();
        // Drops what was collected (a line that failed half way).
        void clear();

    private:
        void widen();

        std::string bytes_;
        std::u16string wide_;
        bool isWide_ = false;
        std::vector<uint32_t> ends_;
    };

private:
    struct Header;
    const Header* header() const;
    uint32_t start(int cell) const;
    uint32_t end(int cell) const;
    const unsigned char* chars() const;

    struct Free {
        void operator()(unsigned char* block) const;
    };
    std::unique_ptr<unsigned char[], Free> block_;
};
