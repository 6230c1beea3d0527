#include "ZelCollection.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "Bstr.h"
#include "Dual.h"
#include "KeyOrder.h"
#include "Object.h"

namespace zel {
namespace {

using Entries = std::map<std::string, com::Variant, com::KeyOrder>;

// A reference is followed, as it is good for one call only. A value that cannot be copied becomes
// VT_ERROR with the reason.
com::Variant CopyOf(const VARIANT& value) {
    try {
        return com::Variant(value);
    } catch (const com::Error& error) {
        return {VT_ERROR, error.code()};
    }
}

bool IsOmitted(const VARIANT* key) {
    if (!key || key->vt == VT_ERROR) return true;
    return key->vt != VT_BSTR && key->scode == DISP_E_PARAMNOTFOUND;
}

// The methods of _Collection report a lack of memory as E_FAIL.
template <class Body>
HRESULT Attempt(Body&& body) {
    const HRESULT result = com::ResultOf(body);
    return result == E_OUTOFMEMORY ? E_FAIL : result;
}

// What a collection's own enumerator and its clones share.
class Enumeration : public IEnumVARIANT {
public:
    STDMETHODIMP Next(ULONG count, VARIANT* values, ULONG* fetched) override {
        if (!values || (count != 1 && !fetched)) return E_POINTER;
        if (fetched) *fetched = 0;
        return Advance(count, [&](const VARIANT& value) {
            *values++ = CopyOf(value).detach();
            if (fetched) ++*fetched;
        });
    }

    STDMETHODIMP Skip(ULONG count) override {
        return Advance(count, [](const VARIANT& /*value*/) {});
    }

    STDMETHODIMP Reset() override {
        return com::ResultOf([&] {
            MoveTo(entries_.begin());
            return S_OK;
        });
    }

    STDMETHODIMP Clone(IEnumVARIANT** copy) override;

protected:
    // The revision changes with every change of the entries.
    Enumeration(const Entries& entries, const std::uint64_t& revision)
        : entries_(entries), revision_(revision) {}

    // The object that keeps the entries alive.
    virtual IUnknown* Owner() = 0;

private:
    template <class Visit>
    HRESULT Advance(ULONG count, Visit visit) {
        return com::ResultOf([&] {
            auto entry = !nextKey_            ? entries_.end()
                         : seen_ == revision_ ? next_
                                              : entries_.lower_bound(*nextKey_);
            for (; count > 0 && entry != entries_.end(); --count, ++entry) visit(entry->second);
            MoveTo(entry);
            return count == 0 ? S_OK : S_FALSE;
        });
    }

    void MoveTo(Entries::const_iterator entry) {
        nextKey_ = entry == entries_.end() ? std::nullopt : std::optional(entry->first);
        next_ = entry;
        seen_ = revision_;
    }

    const Entries& entries_;
    const std::uint64_t& revision_;
    // A key, because its entry may be removed, and while the entries stay as they were, the
    // entry itself. Nothing at the end.
    std::optional<std::string> nextKey_;
    Entries::const_iterator next_;
    std::uint64_t seen_ = 0;
};

class CollectionEnumerator : public Enumeration {
public:
    using Interfaces = com::Answers<IEnumVARIANT>;

    CollectionEnumerator(const Enumeration& position, IUnknown* collection)
        : Enumeration(position), collection_(collection) {}

private:
    IUnknown* Owner() override { return collection_.get(); }

    com::ComPtr<IUnknown> collection_;
};

HRESULT Enumeration::Clone(IEnumVARIANT** copy) {
    if (!copy) return E_POINTER;
    *copy = nullptr;
    return com::ResultOf([&] {
        *copy = com::Create<CollectionEnumerator>(*this, Owner()).detach();
        return S_OK;
    });
}

class ZelCollection : public com::Dual<_Collection>, public Enumeration {
public:
    using Interfaces =
        com::Answers<_Collection, IEnumVARIANT, com::Through<IDispatch, _Collection>>;

    explicit ZelCollection(Entries entries)
        : Enumeration(entries_, revision_), entries_(std::move(entries)) {}

    STDMETHODIMP Item(VARIANT* index, VARIANT* value) override {
        if (!value) return E_POINTER;
        VariantInit(value);
        if (!index) return E_POINTER;
        return Attempt([&] {
            // VT_INT is no position: its digits are a key.
            const auto entry =
                index->vt == VT_INT ? entries_.find(std::to_string(index->intVal)) : Find(*index);
            if (entry != entries_.end()) *value = CopyOf(entry->second).detach();
            return S_OK;
        });
    }

    STDMETHODIMP Add(VARIANT* item, VARIANT* key, VARIANT* /*before*/,
                     VARIANT* /*after*/) override {
        if (!item) return E_POINTER;
        if (!IsOmitted(key) && key->vt != VT_BSTR) return E_INVALIDARG;
        return Attempt([&] {
            const std::string text =
                IsOmitted(key) ? std::to_string(nextAutoKey_++) : com::TextOf(key->bstrVal);
            ForgetPositionsFrom(text);
            ++revision_;
            entries_.insert_or_assign(text, CopyOf(*item));
            return S_OK;
        });
    }

    STDMETHODIMP Count(LONG* count) override {
        if (!count) return E_POINTER;
        *count = static_cast<LONG>(entries_.size());
        return S_OK;
    }

    STDMETHODIMP Remove(VARIANT* index) override {
        if (!index) return E_POINTER;
        return Attempt([&] {
            if (const auto entry = Find(*index); entry != entries_.end()) {
                ForgetPositionsFrom(entry->first);
                ++revision_;
                entries_.erase(entry);
            }
            return S_OK;
        });
    }

    STDMETHODIMP _NewEnum(IUnknown** enumerator) override {
        if (!enumerator) return E_POINTER;
        *enumerator = nullptr;
        return Attempt([&] {
            com::ThrowIfFailed(Reset());
            *enumerator = com::ComPtr<IEnumVARIANT>(this).detach();
            return S_OK;
        });
    }

private:
    IUnknown* Owner() override { return Interfaces::Identity(this); }

    // The end for a key that is not there; any other failure throws.
    Entries::iterator Find(const VARIANT& index) {
        switch (index.vt) {
            case VT_BSTR: return entries_.find(com::TextOf(index.bstrVal));
            case VT_I2: return At(index.iVal);
            case VT_I4: return At(index.lVal);
            default: throw com::Error(E_INVALIDARG);
        }
    }

    // A negative position is the first.
    Entries::iterator At(LONG position) {
        const auto steps = static_cast<std::size_t>(std::max<LONG>(position, 0));
        if (steps >= entries_.size()) throw com::Error(E_FAIL);
        while (positions_.size() <= steps) {
            positions_.push_back(positions_.empty() ? entries_.begin()
                                                    : std::next(positions_.back()));
        }
        return positions_[steps];
    }

    void ForgetPositionsFrom(const std::string& key) {
        while (!positions_.empty() && !entries_.key_comp()(positions_.back()->first, key)) {
            positions_.pop_back();
        }
    }

    Entries entries_;
    std::uint64_t revision_ = 0;
    // The first entries, as far as they have been counted, so that no walk starts over.
    std::vector<Entries::iterator> positions_;
    LONG nextAutoKey_ = 0;
};

}  // namespace

// The keys are the positions from 1, which as texts go in the order of a dictionary: 1, 10, 100,
// 101, ..., 2, 20, and so on. Made in that order, each new key goes at the end.
com::ComPtr<_Collection> NewCollection(std::vector<com::Variant> values) {
    Entries entries;
    const std::size_t count = values.size();
    for (std::size_t key = 1, made = 0; made < count; ++made) {
        entries.emplace_hint(entries.end(), std::to_string(key), std::move(values[key - 1]));
        if (key * 10 <= count) {
            key *= 10;
        } else {
            while (key % 10 == 9 || key + 1 > count) key /= 10;
            ++key;
        }
    }
    return com::Create<ZelCollection>(std::move(entries)).get();
}

}  // namespace zel
