#include <iterator>
#include <memory>
#include <vector>

#include "Dom.h"
#include "ThreadCache.h"
#include "Tree.h"
#include "Validator.h"

namespace zel::xml {
namespace {

// Nearly every method is an edit, so each thread keeps the journals of the last few, with the room
// of their steps, unless that grew large.
constexpr std::size_t kSpareJournals = 4;
constexpr std::size_t kSpareSteps = 64;

std::vector<std::unique_ptr<Journal>>& Spare() {
    thread_local std::vector<std::unique_ptr<Journal>> spare;
    return spare;
}

std::unique_ptr<Journal> NewJournal() {
    if constexpr (!kThreadCaches) return std::make_unique<Journal>();
    auto& spare = Spare();
    if (spare.empty()) return std::make_unique<Journal>();
    std::unique_ptr<Journal> journal = std::move(spare.back());
    spare.pop_back();
    return journal;
}

}  // namespace

Edit::Edit(Document document) : document_(std::move(document)), journal_(NewJournal()) {
    journal_->document = document_ ? &document_.data() : nullptr;
    journal_->outer = std::exchange(Journal::Open(), journal_.get());
}

Edit::~Edit() {
    if (journal_) Undo();
}

std::optional<std::string> Edit::Keep() {
    if (!journal_) return std::nullopt;
    if (document_ && !journal_->steps.empty()) {
        if (const auto fault =
                ValidateChanges(static_cast<DocumentData&>(document_.data()), journal_->steps)) {
            Undo();
            return fault->reason;
        }
    }
    KeepAsIs();
    return std::nullopt;
}

void Edit::KeepAsIs() {
    if (!journal_) return;
    // An outer edit of the same document may still undo what this one kept.
    Journal* const outer = journal_->outer;
    if (outer && outer->document == journal_->document) {
        outer->steps.insert(outer->steps.end(), std::make_move_iterator(journal_->steps.begin()),
                            std::make_move_iterator(journal_->steps.end()));
    }
    Close();
}

void Edit::Undo() {
    // Undoing records nothing.
    Journal::Open() = nullptr;
    for (auto& steps = journal_->steps; !steps.empty(); steps.pop_back()) {
        Journal::Step& step = steps.back();
        NodeData& node = *step.node.get();
        switch (step.change) {
            case Journal::Change::Linked:
                if (node.parent) Unlink(node);
                break;
            case Journal::Change::Unlinked: Link(*step.parent.get(), node, step.next.get()); break;
            case Journal::Change::Valued:
                node.value = std::move(step.value);
                node.origin = step.origin;
                break;
        }
    }
    ++Revision();
    Close();
}

void Edit::Close() {
    Journal::Open() = journal_->outer;
    std::unique_ptr<Journal> journal = std::move(journal_);
    journal->steps.clear();
    if (kThreadCaches && Spare().size() < kSpareJournals &&
        journal->steps.capacity() <= kSpareSteps) {
        Spare().push_back(std::move(journal));
    }
}

}  // namespace zel::xml
