#pragma once
// The equation solvers of the analyses: a square system written as an augmented matrix
// (N rows of N + 1 entries, column N the right-hand side) is solved through the normal
// equations AᵀA·x = Aᵀb and a Cholesky factorisation RᵀR = AᵀA with an upper triangular R.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/Complex.h"

// Rows of entries, each row with its own length, stored one after another in one block (the
// solvers and analyses walk them row by row; one allocation instead of one per row).
template <class T>
class TEqRows {
public:
    TEqRows() = default;
    // `rows` rows of `cols` zero entries each.
    TEqRows(int32_t rows, int32_t cols) {
        const std::size_t r = rows > 0 ? static_cast<std::size_t>(rows) : 0;
        const std::size_t c = cols > 0 ? static_cast<std::size_t>(cols) : 0;
        start_.resize(r + 1);
        for (std::size_t i = 0; i <= r; ++i) start_[i] = i * c;
        data_.assign(r * c, T{});
    }
    // One row per entry of `lengths`, each of that many zero entries.
    explicit TEqRows(const std::vector<std::size_t>& lengths) {
        start_.resize(lengths.size() + 1);
        std::size_t total = 0;
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            start_[i] = total;
            total += lengths[i];
        }
        start_[lengths.size()] = total;
        data_.assign(total, T{});
    }

    int32_t RowCount() const {
        return start_.empty() ? 0 : static_cast<int32_t>(start_.size() - 1);
    }
    int32_t RowLength(int32_t r) const { return static_cast<int32_t>(start_[r + 1] - start_[r]); }
    T* operator[](int32_t r) { return data_.data() + start_[r]; }
    const T* operator[](int32_t r) const { return data_.data() + start_[r]; }

    // Every row becomes empty (length 0); the number of rows stays. The storage is released.
    void EmptyRows() {
        for (std::size_t& s : start_) s = 0;
        data_ = std::vector<T>();
    }

private:
    std::vector<std::size_t> start_;  // row r is data_[start_[r] .. start_[r + 1])
    std::vector<T> data_;
};

using TEqMatrix = TEqRows<Extended>;  // real system (DC) and the sign tables
using TEqMatrixE = TEqMatrix;         // the AC analysis' sign table: rows of Extended
using TEqSolve = std::vector<Extended>;
using TEqMatrixC = TEqRows<TComplex>;  // complex system (AC)
using TEqSolveC = std::vector<TComplex>;

// Solves the real system A (N rows of N + 1 entries). Every pivot gets 1e-15 added before it
// divides, so an unknown that occurs in no equation together with an empty equation comes out
// as 0. X is resized to N. A is working storage: afterwards it has N rows, each empty.
// A floating-point error (square root of a negative pivot, overflow) throws the platform's
// error; the flags are not cleared first, so a pending fault of the caller is reported too.
// A matrix of another shape throws std::invalid_argument.
void CholeskySolve(TEqMatrix& A, TEqSolve& X);

// The same for complex entries, with the complex-symmetric factorisation (nothing is
// conjugated) and no pivot guard: a zero pivot raises an invalid operation or a division by zero.
void CholeskySolveC(TEqMatrixC& A, TEqSolveC& X);
