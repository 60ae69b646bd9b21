// A small session layer over UDP: one computer creates a session, others find
// it by asking the addresses they are given and join it; every member is a
// player with a 32-bit id, and messages go unguaranteed to one player or to all.
// A receive thread takes every datagram, answers the session's own traffic
// and hands each message and each player's arrival and departure on.
#pragma once
#include <netinet/in.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

// Where a session layer listens and whom it asks for sessions.
struct HostNetConfig {
  uint16_t portFirst = 47610;  // the first port tried for binding
  uint16_t portCount = 8;      // ports tried from portFirst on
  std::vector<sockaddr_in> peers;  // addresses sessions are looked for at
  bool anyInterface = false;   // listen on every interface (a peer is not loopback)
  int32_t keepAliveMs = 200;   // how often members and host tell each other they are there
  int32_t timeoutMs = 3000;    // silence after which a player is gone
  int32_t joinWaitMs = 1500;   // how long a join waits for the host's answer
  // Faults put into sent messages, for tests: lost, sent twice, held back.
  uint32_t faultSeed = 0;
  int32_t lossPercent = 0, duplicatePercent = 0, latePercent = 0;
};

// BRICKFEUD_PEERS (addresses, "a.b.c.d" or "a.b.c.d:port", separated by
// commas or blanks; default the loopback address) and BRICKFEUD_PORT (the
// first port; default 47610). An address without a port stands for every
// port of the range. Entries that are not numeric addresses are skipped.
HostNetConfig HostNetConfigFromEnv();
// Parses a peer list as BRICKFEUD_PEERS does; false when an entry was not understood.
bool HostParsePeers(const std::string& text, uint16_t portFirst, uint16_t portCount,
                    std::vector<sockaddr_in>& out);

// What a session looks like to those who look for it.
struct HostSessionDesc {
  uint8_t instance[16];     // the session's own id, made when it is created
  uint8_t application[16];  // the game's id: only sessions of this game are reported
  uint32_t maxPlayers;
  uint32_t curPlayers;
  uint32_t user1, user2;
  char name[64];  // NUL-terminated
};

// Kinds of the system messages the layer hands on.
enum class HostSysMsg : uint32_t { CreatePlayer = 3, DestroyPlayer = 5 };

// Counters of what the receive thread refused.
struct HostNetStats {
  std::atomic<uint32_t> oversize{0};   // datagrams larger than a message may be
  std::atomic<uint32_t> strangers{0};  // messages from an address that is no player
  std::atomic<uint32_t> malformed{0};  // session traffic of a wrong size or kind
  std::atomic<uint32_t> received{0};   // messages handed on
  std::atomic<uint32_t> forged{0};     // from a player's address without that player's key
  std::atomic<uint32_t> hostChanges{0};  // times this member took a new session host
};

// Where a join stands.
enum class HostJoinState { None, Waiting, Joined, Refused };

// A session of up to four players over UDP: enumerate, create, join, send, receive.
class HostNetSession {
 public:
  // Largest message the layer carries.
  static constexpr uint32_t MaxMessage = 534;
  static constexpr uint32_t MaxPlayers = 4;
  // Called on the receive thread for every message to this player.
  using MessageFn = std::function<void(uint32_t fromId, const uint8_t* data, uint32_t size)>;
  // Called on the receive thread when a player arrives or leaves; it must not
  // call back into the session.
  using SystemFn = std::function<void(HostSysMsg kind, uint32_t playerId)>;

  HostNetSession() = default;
  ~HostNetSession();
  HostNetSession(const HostNetSession&) = delete;
  HostNetSession& operator=(const HostNetSession&) = delete;

  // Binds the socket and starts the receive thread; false when no port could be bound.
  bool Start(const HostNetConfig& config, MessageFn onMessage, SystemFn onSystem);
  // Leaves any session, stops the thread and closes the socket.
  void Stop();
  bool Started() const { return fd_ >= 0; }
  // Replaces the addresses EnumSessions asks.
  void SetPeers(const std::vector<sockaddr_in>& peers);
  uint16_t Port() const { return port_; }

  // Asks every peer for its sessions of this application; answers come in on the thread.
  void EnumSessions(const uint8_t application[16]);
  // The sessions that answered since the last call (each once, the latest answer).
  std::vector<HostSessionDesc> TakeSessions();
  // Creates a session with this computer as its host and first player.
  bool Create(const HostSessionDesc& desc);
  // Joins a session found by EnumSessions; waits for the host's answer. False
  // when the host refused (full) or did not answer.
  bool Join(const uint8_t instance[16]);
  // The same without waiting: asks the host (again and again until joinWaitMs
  // has passed) and returns at once; JoinState tells how it went.
  bool BeginJoin(const uint8_t instance[16]);
  HostJoinState JoinState();
  // With migration on, the session outlives its host: when the host leaves or
  // falls silent the members drop it, and every player not heard within the
  // time-out, and the one with the lowest id (as a signed number) hosts.
  // Off, a member whose host is gone is in no session.
  void SetHostMigration(bool on);
  // Handles a datagram as if it had come from the address (tests forge senders with it).
  void Inject(const uint8_t* data, uint32_t size, const sockaddr_in& from);
  // This computer's player id in its session; 0 when in none.
  uint32_t PlayerId() const { return myId_; }
  // The player id of the session's host (this computer's own when it hosts); 0 in none.
  uint32_t HostPlayerId();
  // The host's new description; members who look for sessions see it.
  void SetSessionDesc(const HostSessionDesc& desc);
  // Leaves the session (the host ends it).
  void Close();
  // Sends one unguaranteed message to a player, or to every other player for
  // id 0. 0 when sent, else: 1 no such player, 2 too large, 3 not sent.
  int32_t Send(uint32_t toId, const uint8_t* data, uint32_t size);
  // Ids of the players in this session, in no particular order.
  std::vector<uint32_t> Players();

  HostNetStats stats;

 private:
  struct Player {
    uint32_t id;
    sockaddr_in addr;
    int64_t lastHeard;
    uint64_t key;  // carried in every datagram the player sends
  };
  struct Held {
    int64_t due;
    sockaddr_in to;
    std::vector<uint8_t> bytes;
  };
  enum class Role { None, Host, Member };

  void Thread();
  void Handle(const uint8_t* p, uint32_t n, const sockaddr_in& from);
  void Periodic(int64_t now);
  void SendRaw(const sockaddr_in& to, const uint8_t* p, uint32_t n, bool faults);
  void SendRoster();
  void SetRoster(const uint8_t* p, uint32_t count, int64_t now);
  void DropPlayer(size_t i);
  void LeaveLocked();
  void LoseHost(int64_t now);
  void SendKeepAlives();
  uint64_t NewKey();
  Player* PlayerAt(const sockaddr_in& from);
  uint32_t NewPlayerId();
  void Wake();

  HostNetConfig config_;
  MessageFn onMessage_;
  SystemFn onSystem_;
  int fd_ = -1, wake_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};

  std::mutex lock_;
  std::condition_variable joined_;
  Role role_ = Role::None;
  HostSessionDesc desc_{};
  sockaddr_in hostAddr_{};
  int64_t hostHeard_ = 0;
  std::vector<Player> players_;
  std::atomic<uint32_t> myId_{0};
  uint64_t myKey_ = 0;
  bool migrate_ = false;
  uint32_t joinNonce_ = 0;
  int32_t joinAnswer_ = 0;  // 0 waiting, 1 accepted, -1 refused
  int64_t joinUntil_ = 0, joinNextAsk_ = 0;
  std::vector<HostSessionDesc> found_;  // answers since the last TakeSessions
  std::vector<HostSessionDesc> known_;  // every session heard of, with its address
  std::vector<sockaddr_in> foundAt_;
  std::vector<Held> held_;
  std::mt19937 rng_;
  std::mt19937 faultRng_;
  int64_t nextPeriodic_ = 0;
};
