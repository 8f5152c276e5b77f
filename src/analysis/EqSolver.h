#pragma once
// The equation solver of the analyses: a square system written as an augmented matrix (N rows
// of N + 1 entries, column N the right-hand side) is solved directly, by LU factorisation with
// partial pivoting on the equilibrated matrix in double precision and iterative refinement
// against the original matrix, with residuals in twice the working precision, until the
// corrections reach the working precision's last digits; where that does not converge, by the
// factorisation in the working precision and one step of refinement.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Complex.h"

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

private:
    std::vector<std::size_t> start_;  // row r is data_[start_[r] .. start_[r + 1])
    std::vector<T> data_;
};

using TEqMatrix = TEqRows<Extended>;  // real system (DC) and the sign tables
using TEqMatrixE = TEqMatrix;         // the AC analysis' sign table: rows of Extended
using TEqSolve = std::vector<Extended>;
using TEqMatrixC = TEqRows<TComplex>;  // complex system (AC)
using TEqSolveC = std::vector<TComplex>;

// What a solve found. SingularColumn is the unknown whose pivot vanished (-1 when none did;
// X is then left empty); Residual is the relative residual ‖A·x − b‖ / (‖A‖‖x‖ + ‖b‖) in the
// maximum norm, after refinement (where refinement converged, of the solution before its last
// correction, which was below Extended's last digits).
struct TSolveReport {
    int32_t SingularColumn = -1;
    Extended Residual = 0;
};

// A result whose relative residual exceeds this is not a result.
inline constexpr Extended kMaxResidual = 1e-12L;

// Solves the real system A (N rows of N + 1 entries; A is not changed) into X (resized to N).
// Raises no error of its own for a singular system: the report says so. Floating-point flags
// are left for the caller to check (finite entries give no fault short of an overflowing
// solution). A matrix of another shape throws std::invalid_argument.
TSolveReport LuSolve(const TEqMatrix& A, TEqSolve& X);

// The same for complex entries.
TSolveReport LuSolveC(const TEqMatrixC& A, TEqSolveC& X);

// The complex system for other right-hand sides: A's first N columns factorised once (its
// column N is not read), then each entry of B (N values) solved and, with `refine`, refined
// once as LuSolveC refines its own. X gets a solution per entry of B, or nothing when the
// matrix is singular; Residual is the largest of the refined solutions' (0 unrefined).
TSolveReport LuSolveCMany(const TEqMatrixC& A, const std::vector<TEqSolveC>& B,
                          std::vector<TEqSolveC>& X, bool refine = true);

// The factorisation of a complex system kept for other right-hand sides, so that they cost no
// second factorisation: LuSolveC(A, X, kept) solves as LuSolveC does and keeps A's factors;
// LuSolveCMany(kept, A, ...) then solves as LuSolveCMany(A, ...) does, to the last bit, for
// that same A (unchanged since).
class TLuKeptC {
public:
    TLuKeptC();
    ~TLuKeptC();
    TLuKeptC(TLuKeptC&&) noexcept;
    TLuKeptC& operator=(TLuKeptC&&) noexcept;
    // No factors kept until the next LuSolveC (the matrix is about to change).
    void Forget();
    // The only entries that may be non-zero in the matrices solved through this, per row (any
    // order): the others are taken as zero without being read, so that finding the non-zero
    // entries costs in proportion to these. Empty: every entry is read.
    void SetCandidates(std::vector<std::vector<int32_t>> columns);
    struct TImpl;

private:
    std::unique_ptr<TImpl> impl_;
    friend TSolveReport LuSolveC(const TEqMatrixC& A, TEqSolveC& X, TLuKeptC& kept);
    friend TSolveReport LuSolveCMany(const TLuKeptC& kept, const TEqMatrixC& A,
                                     const std::vector<TEqSolveC>& B, std::vector<TEqSolveC>& X,
                                     bool refine);
    friend bool LuSolveCManyDouble(const TLuKeptC& kept, const std::vector<TEqSolveC>& B,
                                   std::vector<TEqSolveC>& X,
                                   std::vector<std::vector<Extended>>& bound);
};
TSolveReport LuSolveC(const TEqMatrixC& A, TEqSolveC& X, TLuKeptC& kept);
TSolveReport LuSolveCMany(const TLuKeptC& kept, const TEqMatrixC& A,
                          const std::vector<TEqSolveC>& B, std::vector<TEqSolveC>& X,
                          bool refine = true);

// The right-hand sides B solved through the kept factors in double precision alone, without
// refinement, with a bound on the error of every unknown of every solution (bound[j][i] for
// X[j][i], in both parts of a complex value): for telling signs cheaply where they are clear,
// and solving again refined where they are not. False (nothing solved) where no such bound is
// to be had: no kept factors, a matrix factorised otherwise (densely, or in Extended) or one
// whose double precision pivots are too small to trust them.
bool LuSolveCManyDouble(const TLuKeptC& kept, const std::vector<TEqSolveC>& B,
                        std::vector<TEqSolveC>& X, std::vector<std::vector<Extended>>& bound);
