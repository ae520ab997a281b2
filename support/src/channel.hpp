#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

inline namespace support {

/// An unbounded first-in first-out queue between threads.
template <class Message>
class Channel {
 public:
  void send(Message message) {
    const std::scoped_lock lock(mutex_);
    messages_.push_back(std::move(message));
    arrived_.notify_one();
  }

  /// Waits for the next message.
  Message receive() {
    std::unique_lock lock(mutex_);
    arrived_.wait(lock, [this] { return !messages_.empty(); });
    Message message = std::move(messages_.front());
    messages_.pop_front();
    return message;
  }

  /// Whatever has arrived, without waiting.
  std::deque<Message> take_all() {
    const std::scoped_lock lock(mutex_);
    return std::exchange(messages_, {});
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Message> messages_;
};

}  // namespace support
