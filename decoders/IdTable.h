#pragma once

#include <array>
#include <cstddef>

namespace velkor::decoders {

/// A fixed table from a game's small whole-number ids to values, built at compile time from
/// (id, value) rows. Ids need not be contiguous; a lookup is one index into a dense array.
/// A row with a negative, too large or repeated id stops the build.
template <typename T, std::size_t Capacity> class IdTable
{
public:
    struct Row
    {
        int id;
        T value;
    };

    template <std::size_t N> consteval IdTable(const Row (&rows)[N])
    {
        for (const Row& row : rows) {
            if (row.id < 0 || static_cast<std::size_t>(row.id) >= Capacity || present_[index(row.id)]) {
                throw "IdTable: id outside the table or given twice";
            }
            values_[index(row.id)] = row.value;
            present_[index(row.id)] = true;
            ++size_;
        }
    }

    /// This table with the row of `id` set to `value` (added when it was missing): for a game whose
    /// table differs from another's in a row or two.
    consteval IdTable with(int id, T value) const
    {
        IdTable table = *this;
        if (id < 0 || static_cast<std::size_t>(id) >= Capacity) {
            throw "IdTable: id outside the table";
        }
        if (!table.present_[index(id)]) {
            table.present_[index(id)] = true;
            ++table.size_;
        }
        table.values_[index(id)] = value;
        return table;
    }

    /// The value of `id`, or nullptr when the table has no row for it.
    constexpr const T* find(int id) const
    {
        if (id < 0 || static_cast<std::size_t>(id) >= Capacity || !present_[index(id)]) {
            return nullptr;
        }
        return &values_[index(id)];
    }

    constexpr bool contains(int id) const { return find(id) != nullptr; }
    /// Number of rows.
    constexpr std::size_t size() const { return size_; }
    static constexpr std::size_t capacity() { return Capacity; }

private:
    static constexpr std::size_t index(int id) { return static_cast<std::size_t>(id); }

    std::array<T, Capacity> values_{};
    std::array<bool, Capacity> present_{};
    std::size_t size_ = 0;
};

} // namespace velkor::decoders
