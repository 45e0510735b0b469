#pragma once

#include <QtGlobal>

#include <memory>
#include <stdexcept>
#include <vector>

namespace kavro {

// A 1-based ordered list. The list is an object of its own, held by reference
// (CollectionRef): every holder sees what any holder adds or removes. Items of class
// type are themselves held by reference (std::shared_ptr), so one item can be in
// several lists and edits through one are seen through all.
template <class T>
class Collection {
public:
    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }

    // Throws std::out_of_range outside 1..count().
    T& item(int index) { return m_items.at(checked(index)); }
    const T& item(int index) const { return m_items.at(checked(index)); }
    T& operator()(int index) { return item(index); }
    const T& operator()(int index) const { return item(index); }

    void add(T value) { m_items.push_back(std::move(value)); }
    // Inserts before the item at `before` (1-based); count() + 1 appends.
    void insert(int before, T value)
    {
        if (before < 1 || before > count() + 1)
            throw std::out_of_range("Collection::insert");
        m_items.insert(m_items.begin() + (before - 1), std::move(value));
    }
    void remove(int index) { m_items.erase(m_items.begin() + checked(index)); }
    void clear() { m_items.clear(); }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::size_t checked(int index) const
    {
        if (index < 1 || index > count())
            throw std::out_of_range("Collection index out of range");
        return std::size_t(index - 1);
    }

    std::vector<T> m_items;
};

template <class T>
using CollectionRef = std::shared_ptr<Collection<T>>;

template <class T>
CollectionRef<T> NewCollection()
{
    return std::make_shared<Collection<T>>();
}

} // namespace kavro
