/*
 * Runs changes to a document as a transaction. Opening an edit makes its journal the thread's open
 * one, and the steps and callbacks gathered there are either kept, after validation or without it,
 * or reversed from last to first. Edits nest through the journal's outer pointer, so they must
 * close in the reverse order of opening.
 */
#include <iterator>
#include <memory>
#include <utility>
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
    // A closed edit has given up its journal, so only one that was neither kept nor undone is
    // rolled back here.
    if (journal_) Undo();
}

// Returns the reason when validation refuses the changes, which are then already undone; an empty
// result means they were kept or the edit was closed before.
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

void Edit::OnUndo(std::function<void()> undo) {
    if (Journal* journal = Journal::Open()) {
        // The step count marks where the callback belongs among the steps. With no edit open, the
        // callback is dropped.
        journal->undos.emplace_back(journal->steps.size(), std::move(undo));
    }
}

void Edit::KeepAsIs() {
    if (!journal_) return;
    // An outer edit of the same document may still undo what this one kept.
    Journal* const outer = journal_->outer;
    if (outer && outer->document == journal_->document) {
        for (auto& [steps, undo] : journal_->undos) {
            // Must come before the steps are moved, as it needs the outer count from before: with
            // 3 outer steps, a callback at 2 moves to 5.
            outer->undos.emplace_back(outer->steps.size() + steps, std::move(undo));
        }
        outer->steps.insert(outer->steps.end(), std::make_move_iterator(journal_->steps.begin()),
                            std::make_move_iterator(journal_->steps.end()));
    }
    Close();
}

void Edit::Undo() {
    // Undoing records nothing, and leaves the document as its own edits left it.
    Journal::Open() = nullptr;
    const bool undoing = std::exchange(Journal::Undoing(), true);
    auto& undos = journal_->undos;
    for (auto& steps = journal_->steps; !steps.empty() || !undos.empty();) {
        // With 3 steps and a callback at 2, step 3 is reversed first, then the callback runs, then
        // steps 2 and 1.
        if (!undos.empty() && undos.back().first >= steps.size()) {
            undos.back().second();
            undos.pop_back();
            continue;
        }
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
        steps.pop_back();
    }
    Journal::Undoing() = undoing;
    ++Revision();
    Close();
}

void Edit::Close() {
    Journal::Open() = journal_->outer;
    std::unique_ptr<Journal> journal = std::move(journal_);
    journal->steps.clear();
    journal->undos.clear();
    // Clearing keeps the capacity, so this test sees the largest size the journal grew to.
    if (kThreadCaches && Spare().size() < kSpareJournals &&
        journal->steps.capacity() <= kSpareSteps) {
        Spare().push_back(std::move(journal));
    }
}

}  // namespace zel::xml
