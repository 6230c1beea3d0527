// soak COUNT: that many exchanges over several connections, which come, go and are aborted at
// random, also in the pause after a request, where the whole communication is released as well,
// with a device that misbehaves and takes its time at random. No request may be lost, doubled,
// overtaken or given another's reply, and the heap must not grow.
#include <malloc.h>

#include <algorithm>
#include <bit>
#include <iostream>
#include <random>

#include "DocumentCalls.h"
#include "Frame.h"
#include "SimulatedModem.h"

namespace zel {
namespace {

using enum sim::Conduct;

constexpr std::size_t kConnections = 4;
constexpr std::size_t kMostOpenRequests = 40;
// The allocator's caches count as in use. A leak of two bytes per exchange would exceed this.
constexpr long kHeapSlack = 128L * 1024;
// Less than the time-out of a read, so that a reply that comes late is not taken for silence.
constexpr int kMostAnswerTime = 1500;
constexpr LONG kPause = 2000;

class Soak {
public:
    Soak() {
        line_->device.conduct = [random = std::minstd_rand(7)]() mutable {
            constexpr sim::Conduct kMix[] = {Normal, Normal, Normal, Busy, Silent, Short, Noisy};
            return kMix[random() % std::size(kMix)];
        };
        line_->answerTime = [random = std::minstd_rand(11)]() mutable {
            return os::Milliseconds(random() % kMostAnswerTime);
        };
    }

    // Goes on until that many exchanges are answered in all, and leaves nothing open.
    void RunUntil(long exchanges) {
        while (answered + failed < exchanges) {
            Act();
            const std::size_t backlog = random_() % kMostOpenRequests;
            while (open_.size() > backlog) Collect();
        }
        while (!open_.empty()) Collect();
        while (!connections_.empty()) Disconnect(0);
        // A scan comes last, so anything that was doubled or should have been dropped shows.
        Expect(frame_.Scan(), std::nullopt);
        while (!open_.empty()) Collect();
        Require(frame_.responses.empty(), "a response that nobody waits for");
    }

    long answered = 0;
    long failed = 0;
    long aborts = 0;
    long abortedPauses = 0;
    long releasedPauses = 0;

private:
    struct Open {
        std::string invokeId;
        // Nothing for a scan.
        std::optional<CommunicationContent> response;
        std::string reference;
        Bytes data;
        // By a release of the communication.
        bool aborted = false;
    };

    void Act() {
        const unsigned dice = random_() % 200;
        const std::size_t connection = random_() % kConnections;
        if (connection >= connections_.size()) {
            if (!Awaits(ConnectResponse)) Expect(frame_.Connect("soak"), ConnectResponse);
        } else if (dice == 0) {
            Abort(connection);
        } else if (dice == 1) {
            Disconnect(connection);
        } else if (dice == 2) {
            AbortInPause(connection);
        } else if (dice == 3) {
            ReleaseInPause(connection);
        } else {
            Exchange(connections_[connection]);
        }
    }

    bool Awaits(CommunicationContent response) const {
        return std::ranges::count(open_, response, &Open::response) > 0;
    }

    void Expect(const Frame::Ticket& ticket, std::optional<CommunicationContent> response,
                const std::string& reference = {}, const Bytes& data = {}) {
        Require(ticket.has_value(), "a request was refused");
        open_.push_back({*ticket, response, reference, data});
    }

    // The device echoes the data, and no two requests have the same.
    Frame::Command NewCommand(bool secure, LONG delay = 0) {
        Bytes data(9 + random_() % 32, 0x05);
        std::ranges::copy(std::bit_cast<std::array<BYTE, 8>>(++serial_), data.begin() + 1);
        return {data, static_cast<LONG>(data.size()), secure, delay};
    }

    void Exchange(const Frame::Reply& connection) {
        // A connection that was made by the probe alone lacks the seed for secure frames.
        const Frame::Command command = NewCommand(!connection.tag.empty() && random_() % 2 == 0);
        const std::string& reference = connection.reference;
        Expect(frame_.Exchange(reference, command), DataExchangeResponse, reference, command.data);
    }

    // The device has the request by then, and answers in its own time.
    void AbortInPause(std::size_t connection) {
        line_->HoldSleeps(os::Milliseconds(kPause));
        Require(frame_.Exchange(connections_[connection].reference, NewCommand(false, kPause))
                    .has_value(),
                "a request was refused");
        line_->AwaitHeldSleep();
        line_->Advance(os::Milliseconds(random_() % kPause));
        Abort(connection);
        line_->Resume();
        ++abortedPauses;
    }

    // Every connection ends. Who waits for a connection or a scan is told at once; the others hear
    // no more.
    void ReleaseInPause(std::size_t connection) {
        line_->HoldSleeps(os::Milliseconds(kPause));
        Expect(frame_.Exchange(connections_[connection].reference, NewCommand(false, kPause)),
               DataExchangeResponse);
        line_->AwaitHeldSleep();
        line_->Advance(os::Milliseconds(random_() % kPause));
        // Some were answered before.
        for (Open& request : open_) {
            request.aborted = std::ranges::count(frame_.responses, request.invokeId,
                                                 &Frame::Response::invokeId) == 0;
        }
        Require(Succeeds(frame_.dtm, &IDtm::ReleaseCommunication), "a release was refused");
        line_->Resume();
        connections_.clear();
        frame_.notices.clear();
        std::erase_if(open_, [](const Open& request) {
            return request.aborted && request.response && request.response != ConnectResponse;
        });
        ++releasedPauses;
    }

    std::string Drop(std::size_t connection) {
        std::string reference = connections_[connection].reference;
        connections_.erase(connections_.begin() + connection);
        return reference;
    }

    void Disconnect(std::size_t connection) {
        const std::string reference = Drop(connection);
        Expect(frame_.Disconnect(reference), DisconnectResponse, reference);
    }

    void Abort(std::size_t connection) {
        const std::string reference = Drop(connection);
        Require(frame_.Abort(reference), "an abort was refused");
        std::erase_if(open_, [&](const Open& request) { return request.reference == reference; });
        ++aborts;
    }

    void Collect() {
        const Frame::Response response = frame_.Await(std::chrono::seconds(30));
        const Open request = std::move(open_.front());
        open_.pop_front();
        const bool reported = !std::exchange(frame_.errors, {}).empty();
        Require(response.invokeId == request.invokeId,
                "request " + request.invokeId + " lost its turn");
        if (!request.response) return;

        const Frame::Reply reply = frame_.Read(response);
        if (request.aborted) {
            Require(!reported && reply.error == fdtCEabort,
                    "request " + request.invokeId + " was not aborted: " + response.xml);
            return;
        }
        Require(reported == (reply.content == CommError), "error message and response disagree");
        if (request.response == ConnectResponse) {
            if (reply.content == ConnectResponse) connections_.push_back(reply);
        } else if (request.response == DataExchangeResponse && reply.error == fdtCEtimeout) {
            ++failed;
        } else {
            Require(reply.content == request.response && reply.reference == request.reference &&
                        reply.data == request.data,
                    "request " + request.invokeId + " got " + response.xml);
            answered += reply.content == DataExchangeResponse;
        }
    }

    std::shared_ptr<sim::MemoryLine> line_ = std::make_shared<sim::MemoryLine>();
    Frame frame_{sim::NewSimulatedModem(line_)};
    std::mt19937 random_{1};
    std::vector<Frame::Reply> connections_;
    std::deque<Open> open_;
    std::uint64_t serial_ = 0;
};

void Run(long exchanges) {
    Soak soak;
    soak.RunUntil(exchanges / 5);
    const long heap = mallinfo2().uordblks;
    soak.RunUntil(exchanges);
    const long growth = static_cast<long>(mallinfo2().uordblks) - heap;

    std::cout << soak.answered << " exchanges answered, " << soak.failed << " failed, "
              << soak.aborts << " aborts, " << soak.abortedPauses << " of them in a pause, "
              << soak.releasedPauses << " releases in a pause; the heap grew by " << growth
              << " bytes\n";
    // Three bad attempts in a row, the last one not busy, make 5 % of the exchanges fail.
    Require(soak.failed > exchanges / 30 && soak.failed < exchanges / 12,
            "an unlikely number of failures");
    Require(growth < kHeapSlack, "the heap grows");
}

}  // namespace
}  // namespace zel

int main(int argc, char** argv) {
    const auto exchanges = argc == 2 ? zel::ParseInteger<long>(argv[1]) : std::nullopt;
    if (!exchanges) {
        std::cerr << "usage: soak COUNT\n";
        return 2;
    }
    try {
        zel::Run(*exchanges);
    } catch (const std::exception& error) {
        std::cerr << "soak: " << error.what() << '\n';
        return 1;
    }
}
