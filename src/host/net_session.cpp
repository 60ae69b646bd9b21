/*
 * Runs a small game session over UDP, in which one player hosts and the others join. Callers
 * create, look for, join and leave sessions and send data from their own threads, while one thread
 * receives datagrams, repeats join requests, sends keep-alives and notices silent players. The
 * host owns the roster and sends it to the members, but game data goes straight from player to
 * player. When the host goes, the members either lose the session or agree on a new host without a
 * vote. Both sides share the players, role and join state under lock_, and Start must succeed
 * before a session can be created or joined.
 */
#include "host/net_session.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t Magic = 0x4e324642;  // "BF2N"

// Handle checks the sender's key for the range kRoster to kData, so a new kind that needs this
// check must lie between them.
enum Kind : uint8_t {
  kEnumReq = 1,   // + application id
  kEnumReply,     // + description
  kJoinReq,       // + nonce
  kJoinAck,       // + nonce, the joiner's id, roster
  kJoinNak,       // + nonce
  kRoster,        // + count, entries
  kKeepAlive,     // member to host
  kLeave,         // member to host, or host to members (session over)
  kData,          // + to id, message
};

#pragma pack(push, 1)
// 32 bytes, packed and copied as they lie in memory, so both ends need the same byte order and
// layout.
struct Head {
  uint32_t magic;
  uint8_t kind;
  uint8_t pad[3];
  uint8_t instance[16];
  uint64_t key;  // the sender's key (0 before it has joined)
};
struct WireDesc {
  uint8_t instance[16];
  uint8_t application[16];
  uint32_t maxPlayers, curPlayers, user1, user2;
  char name[64];
};
// 18 bytes without padding. Entries in a datagram are therefore unaligned and are moved with
// memcpy.
struct WirePlayer {
  uint32_t id;
  uint32_t ip;  // network order
  uint16_t port;  // network order
  uint64_t key;
};
#pragma pack(pop)

constexpr uint32_t HeadSize = sizeof(Head);
// The 4 bytes are the receiver's id that kData puts before its message.
constexpr uint32_t MaxDatagram = HeadSize + 4 + HostNetSession::MaxMessage;

int64_t NowMs() {
  using namespace std::chrono;
  // A steady clock, so setting the system time neither drops players nor stretches a join.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool SameAddr(const sockaddr_in& a, const sockaddr_in& b) {
  return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

sockaddr_in MakeAddr(uint32_t ipNet, uint16_t portNet) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = ipNet;
  a.sin_port = portNet;
  return a;
}

// p may be unaligned, hence the copy.
uint32_t Get32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void Put32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

}  // namespace

// Reads addresses parted by commas, spaces or tabs. A bad entry makes the result false, but the
// good ones before and after it are still added to out. An entry without a port stands for the
// whole range: with portFirst 5000 and portCount 3 it adds ports 5000, 5001 and 5002.
bool HostParsePeers(const std::string& text, uint16_t portFirst, uint16_t portCount,
                    std::vector<sockaddr_in>& out) {
  bool ok = true;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ',' || text[i] == ' ' || text[i] == '\t')) ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ',' && text[j] != ' ' && text[j] != '\t') ++j;
    if (j == i) break;
    std::string entry = text.substr(i, j - i);
    // Moved past the entry now, so that the continues below go on to the next one.
    i = j;
    std::string host = entry;
    long port = -1;
    size_t colon = entry.find(':');
    if (colon != std::string::npos) {
      host = entry.substr(0, colon);
      char* end = nullptr;
      port = std::strtol(entry.c_str() + colon + 1, &end, 10);
      // Text after the digits is refused, and so is an empty port, which reads as 0.
      if (!end || *end || port <= 0 || port > 65535) {
        ok = false;
        continue;
      }
    }
    in_addr ip{};
    if (inet_pton(AF_INET, host.c_str(), &ip) != 1) {
      ok = false;
      continue;
    }
    if (port > 0) {
      out.push_back(MakeAddr(ip.s_addr, htons(uint16_t(port))));
    } else {
      for (uint16_t k = 0; k < portCount; ++k)
        out.push_back(MakeAddr(ip.s_addr, htons(uint16_t(portFirst + k))));
    }
  }
  return ok;
}

HostNetConfig HostNetConfigFromEnv() {
  HostNetConfig c;
  if (const char* p = std::getenv("BRICKFEUD_PORT")) {
    long v = std::strtol(p, nullptr, 10);
    // The whole range has to fit below the top port; otherwise, or when the text is no number, the
    // default stays.
    if (v > 0 && v + c.portCount <= 65535) c.portFirst = uint16_t(v);
  }
  const char* peers = std::getenv("BRICKFEUD_PEERS");
  HostParsePeers(peers && *peers ? peers : "127.0.0.1", c.portFirst, c.portCount, c.peers);
  // The socket is opened to other machines only when some peer lies outside the loopback block
  // 127.
  for (const sockaddr_in& a : c.peers)
    if ((ntohl(a.sin_addr.s_addr) >> 24) != 127) c.anyInterface = true;
  return c;
}

HostNetSession::~HostNetSession() { Stop(); }

// Opens the socket and starts the receive thread. When already running it returns true and ignores
// the new arguments.
bool HostNetSession::Start(const HostNetConfig& config, MessageFn onMessage, SystemFn onSystem) {
  if (fd_ >= 0) return true;
  config_ = config;
  onMessage_ = std::move(onMessage);
  onSystem_ = std::move(onSystem);
  rng_.seed(std::random_device{}());
  faultRng_.seed(config.faultSeed);
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  uint32_t ip = htonl(config.anyInterface ? INADDR_ANY : INADDR_LOOPBACK);
  bool bound = false;
  uint16_t count = config.portCount ? config.portCount : 1;
  // Takes the first free port of the range, so several games on one machine can each have their
  // own: if 5000 is in use, the next one gets 5001.
  for (uint16_t k = 0; k < count && !bound; ++k) {
    // Port 0 lets the system choose; getsockname below finds out which port it was.
    uint16_t port = config.portFirst ? uint16_t(config.portFirst + k) : 0;
    sockaddr_in a = MakeAddr(ip, htons(port));
    bound = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  sockaddr_in self{};
  socklen_t len = sizeof self;
  if (!bound || getsockname(fd, reinterpret_cast<sockaddr*>(&self), &len) != 0) {
    close(fd);
    return false;
  }
  wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wake_ < 0) {
    close(fd);
    return false;
  }
  // Set only once nothing else can fail, because fd_ >= 0 is what the other methods take as
  // running, and before the thread starts, because it reads fd_.
  fd_ = fd;
  port_ = ntohs(self.sin_port);
  stop_ = false;
  thread_ = std::thread([this] { Thread(); });
  return true;
}

// Makes the thread's poll return early. A failed write can be ignored: if the counter is full, the
// descriptor is readable already.
void HostNetSession::Wake() {
  uint64_t one = 1;
  if (wake_ >= 0) (void)!write(wake_, &one, sizeof one);
}

// The order matters: the leave messages need the open socket, stop_ must be set before the
// wake-up, and the descriptors may be closed only after the thread that uses them has ended. It
// must not be called from a callback on that thread, which would then wait for itself.
void HostNetSession::Stop() {
  if (fd_ < 0) return;
  Close();
  stop_ = true;
  Wake();
  if (thread_.joinable()) thread_.join();
  close(fd_);
  close(wake_);
  fd_ = wake_ = -1;
  port_ = 0;
}

// Sends one datagram; lock_ must be held. With faults on it imitates a bad network: each roll is 0
// to 99, so a lossPercent of 10 drops rolls 0 to 9.
void HostNetSession::SendRaw(const sockaddr_in& to, const uint8_t* p, uint32_t n, bool faults) {
  if (faults) {
    int32_t roll = int32_t(faultRng_() % 100);
    if (roll < config_.lossPercent) return;
    if (int32_t(faultRng_() % 100) < config_.latePercent) {
      // Held back for 5 to 44 ms and sent by Periodic; waking the thread makes it work out its
      // wait again with this time in it.
      held_.push_back({NowMs() + 5 + int64_t(faultRng_() % 40), to, {p, p + n}});
      Wake();
      return;
    }
    if (int32_t(faultRng_() % 100) < config_.duplicatePercent)
      sendto(fd_, p, n, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }
  sendto(fd_, p, n, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

// A null instance leaves the field zero, as in a search, which is not about one session.
static void FillHead(uint8_t* p, uint8_t kind, const uint8_t instance[16], uint64_t key = 0) {
  Head h{};
  h.magic = Magic;
  h.kind = kind;
  if (instance) std::memcpy(h.instance, instance, 16);
  h.key = key;
  std::memcpy(p, &h, sizeof h);
}

void HostNetSession::SetPeers(const std::vector<sockaddr_in>& peers) {
  std::lock_guard guard(lock_);
  config_.peers = peers;
}

// Only asks. The answers arrive on the receive thread and are collected in found_ for
// TakeSessions.
void HostNetSession::EnumSessions(const uint8_t application[16]) {
  if (fd_ < 0) return;
  uint8_t msg[HeadSize + 16];
  FillHead(msg, kEnumReq, nullptr);
  std::memcpy(msg + HeadSize, application, 16);
  std::lock_guard guard(lock_);
  for (const sockaddr_in& a : config_.peers) {
    if (ntohs(a.sin_port) == port_ && ntohl(a.sin_addr.s_addr) >> 24 == 127)
      continue;  // ourselves
    SendRaw(a, msg, sizeof msg, false);
  }
}

std::vector<HostSessionDesc> HostNetSession::TakeSessions() {
  std::lock_guard guard(lock_);
  std::vector<HostSessionDesc> out;
  // Empties found_ but not known_, so a session handed out here can still be joined later.
  out.swap(found_);
  return out;
}

uint32_t HostNetSession::NewPlayerId() {
  for (;;) {
    uint32_t id = uint32_t(rng_());
    // 0 cannot be a player: Send takes it to mean everyone, and myId_ uses it for no player.
    if (id == 0 || id == 0x7fffffffu) continue;
    bool used = false;
    for (const Player& p : players_) used = used || p.id == id;
    if (!used) return id;
  }
}

// Never 0, since a key of 0 marks a sender that has not joined.
uint64_t HostNetSession::NewKey() {
  uint64_t k = 0;
  while (k == 0) k = (uint64_t(rng_()) << 32) ^ rng_();
  return k;
}

// Finds another player by address. The pointer is into players_, so it goes stale when a player is
// added or dropped.
HostNetSession::Player* HostNetSession::PlayerAt(const sockaddr_in& from) {
  for (Player& q : players_)
    if (q.id != myId_ && SameAddr(q.addr, from)) return &q;
  return nullptr;
}

void HostNetSession::SetHostMigration(bool on) {
  std::lock_guard guard(lock_);
  migrate_ = on;
}

// Feeds a datagram in as if it had come from the socket, with the same size limit, but on the
// caller's thread.
void HostNetSession::Inject(const uint8_t* data, uint32_t size, const sockaddr_in& from) {
  if (size > MaxDatagram) {
    stats.oversize += 1;
    return;
  }
  Handle(data, size, from);
}

bool HostNetSession::Create(const HostSessionDesc& desc) {
  if (fd_ < 0) return false;
  std::lock_guard guard(lock_);
  // Leaves the old session first; this also empties players_, which the new host's entry then
  // starts afresh.
  LeaveLocked();
  desc_ = desc;
  // A random id tells this session apart from others, even those with the same name.
  for (auto& b : desc_.instance) b = uint8_t(rng_());
  desc_.name[sizeof desc_.name - 1] = 0;
  if (desc_.maxPlayers == 0 || desc_.maxPlayers > MaxPlayers) desc_.maxPlayers = MaxPlayers;
  role_ = Role::Host;
  uint32_t id = NewPlayerId();
  myKey_ = NewKey();
  // The host's own entry has address zero; the receivers of a roster put the sender's address in
  // its place.
  players_.push_back({id, MakeAddr(0, 0), NowMs(), myKey_});
  desc_.curPlayers = 1;
  myId_ = id;
  return true;
}

// Starts a join and returns at once; JoinState tells how it goes. Only a session that has answered
// a search can be joined, since its host's address comes from that answer.
bool HostNetSession::BeginJoin(const uint8_t instance[16]) {
  if (fd_ < 0) return false;
  std::lock_guard guard(lock_);
  sockaddr_in host{};
  bool known = false;
  for (size_t i = 0; i < foundAt_.size(); ++i)
    if (std::memcmp(known_[i].instance, instance, 16) == 0) {
      host = foundAt_[i];
      known = true;
    }
  if (!known) return false;
  // Must come before the instance is copied in, because it clears desc_.instance.
  LeaveLocked();
  std::memcpy(desc_.instance, instance, 16);
  hostAddr_ = host;
  // The low bit is forced on because a nonce of 0 means that no join is under way.
  joinNonce_ = uint32_t(rng_()) | 1u;
  joinAnswer_ = 0;
  joinUntil_ = NowMs() + config_.joinWaitMs;
  joinNextAsk_ = 0;  // the receive thread asks at once
  Wake();
  return true;
}

HostJoinState HostNetSession::JoinState() {
  std::lock_guard guard(lock_);
  if (joinAnswer_ == 1) return HostJoinState::Joined;
  if (joinAnswer_ == -1) return HostJoinState::Refused;
  // A join that got no answer in time has its nonce cleared and so shows as None, not Refused.
  return joinNonce_ ? HostJoinState::Waiting : HostJoinState::None;
}

bool HostNetSession::Join(const uint8_t instance[16]) {
  if (!BeginJoin(instance)) return false;
  std::unique_lock guard(lock_);
  // Waits 200 ms longer than the thread keeps asking, so normally the thread ends the attempt. It
  // clears joinNonce_ when it gives up, which ends this wait too.
  joined_.wait_for(guard, std::chrono::milliseconds(config_.joinWaitMs + 200),
                   [this] { return joinAnswer_ != 0 || joinNonce_ == 0; });
  return joinAnswer_ == 1;
}

// Only the host may change the description. The instance and both player counts are kept, whatever
// desc says.
void HostNetSession::SetSessionDesc(const HostSessionDesc& desc) {
  std::lock_guard guard(lock_);
  if (role_ != Role::Host) return;
  uint8_t instance[16];
  std::memcpy(instance, desc_.instance, 16);
  uint32_t cur = desc_.curPlayers, max = desc_.maxPlayers;
  desc_ = desc;
  std::memcpy(desc_.instance, instance, 16);
  desc_.curPlayers = cur;
  desc_.maxPlayers = max;
  desc_.name[sizeof desc_.name - 1] = 0;
}

// Ends the current session, or drops a join under way; lock_ must be held. With no session and no
// join it just resets the fields.
void HostNetSession::LeaveLocked() {
  if (role_ != Role::None) {
    // Every other player hears it: the host drops the member, and members
    // whose host leaves take a new one (or, without migration, end).
    uint8_t msg[HeadSize];
    FillHead(msg, kLeave, desc_.instance, myKey_);
    for (const Player& p : players_)
      if (p.id != myId_)
        for (int i = 0; i < 2; ++i) SendRaw(p.addr, msg, sizeof msg, false);
    if (role_ == Role::Member && players_.empty())
      for (int i = 0; i < 2; ++i) SendRaw(hostAddr_, msg, sizeof msg, false);
  }
  // Cleared only now, because the messages above need the instance, key and player list.
  role_ = Role::None;
  players_.clear();
  myId_ = 0;
  myKey_ = 0;
  joinNonce_ = 0;
  std::memset(desc_.instance, 0, sizeof desc_.instance);
}

void HostNetSession::Close() {
  std::lock_guard guard(lock_);
  LeaveLocked();
}

// Sends to one player, or to everyone else when toId is 0. Returns 0 when sent, 1 for an unknown
// player, 2 when the message is too long and 3 without a session. A message to everyone counts as
// sent even if nobody else is there.
int32_t HostNetSession::Send(uint32_t toId, const uint8_t* data, uint32_t size) {
  if (size > MaxMessage) return 2;
  if (fd_ < 0) return 3;
  uint8_t msg[MaxDatagram];
  std::lock_guard guard(lock_);
  if (role_ == Role::None) return 3;
  FillHead(msg, kData, desc_.instance, myKey_);
  Put32(msg + HeadSize, toId);
  std::memcpy(msg + HeadSize + 4, data, size);
  bool any = false;
  for (const Player& p : players_) {
    if (p.id == myId_ || (toId != 0 && p.id != toId)) continue;
    // Only game data goes through the simulated faults.
    SendRaw(p.addr, msg, HeadSize + 4 + size, true);
    any = true;
  }
  return any || toId == 0 ? 0 : 1;
}

uint32_t HostNetSession::HostPlayerId() {
  std::lock_guard guard(lock_);
  if (role_ == Role::Host) return myId_;
  if (role_ == Role::Member)
    for (const Player& p : players_)
      if (SameAddr(p.addr, hostAddr_)) return p.id;
  return 0;
}

std::vector<uint32_t> HostNetSession::Players() {
  std::lock_guard guard(lock_);
  std::vector<uint32_t> ids;
  for (const Player& p : players_) ids.push_back(p.id);
  return ids;
}

static WirePlayer ToWire(uint32_t id, const sockaddr_in& a, uint64_t key) {
  WirePlayer w{};
  w.id = id;
  w.ip = a.sin_addr.s_addr;
  w.port = a.sin_port;
  w.key = key;
  return w;
}

// Sends every member the full list, keys included, so that the members can check one another's
// datagrams. lock_ must be held.
void HostNetSession::SendRoster() {
  uint8_t msg[HeadSize + 4 + MaxPlayers * sizeof(WirePlayer)];
  FillHead(msg, kRoster, desc_.instance, myKey_);
  uint32_t n = uint32_t(players_.size());
  Put32(msg + HeadSize, n);
  for (uint32_t i = 0; i < n; ++i) {
    // The host's own entry has no address: it is the sender's.
    const Player& q = players_[i];
    WirePlayer w = ToWire(q.id, q.id == myId_ ? MakeAddr(0, 0) : q.addr, q.key);
    std::memcpy(msg + HeadSize + 4 + i * sizeof w, &w, sizeof w);
  }
  for (const Player& p : players_)
    if (p.id != myId_) SendRaw(p.addr, msg, HeadSize + 4 + n * sizeof(WirePlayer), false);
}

// Members tell every other player they are there, so that each knows whom it
// still hears when the host goes.
void HostNetSession::SendKeepAlives() {
  uint8_t msg[HeadSize];
  FillHead(msg, kKeepAlive, desc_.instance, myKey_);
  for (const Player& p : players_)
    if (p.id != myId_) SendRaw(p.addr, msg, sizeof msg, false);
}

// onSystem_ is called with lock_ held. Indexes from i on shift down by one, so loops that drop
// players run backwards or stop after the first.
void HostNetSession::DropPlayer(size_t i) {
  uint32_t id = players_[i].id;
  players_.erase(players_.begin() + long(i));
  desc_.curPlayers = uint32_t(players_.size());
  if (onSystem_) onSystem_(HostSysMsg::DestroyPlayer, id);
}

// The host has left or fallen silent. Without migration the session is lost;
// with it the host and every player not heard within the time-out are
// dropped, and the lowest id left hosts: every member that hears the same
// players picks the same one.
void HostNetSession::LoseHost(int64_t now) {
  if (!migrate_) {
    for (size_t i = players_.size(); i-- > 0;)
      if (players_[i].id != myId_) DropPlayer(i);
    role_ = Role::None;
    players_.clear();
    myId_ = 0;
    return;
  }
  // The old host goes whatever its last sign of life; the others go only if silent for longer than
  // the time-out.
  for (size_t i = players_.size(); i-- > 0;)
    if (players_[i].id != myId_ && (SameAddr(players_[i].addr, hostAddr_) || now - players_[i].lastHeard > config_.timeoutMs))
      DropPlayer(i);
  stats.hostChanges += 1;
  const Player* best = nullptr;
  // Ids are compared as signed numbers, so 0xF0000000 is negative and wins against 5. The
  // comparison in kRoster must do the same, or two hosts would settle on different winners.
  for (const Player& p : players_)
    if (!best || int32_t(p.id) < int32_t(best->id)) best = &p;
  if (!best || best->id == myId_) {
    role_ = Role::Host;
    // As host, our own entry must have the zero address that the rosters rely on.
    for (Player& p : players_)
      if (p.id == myId_) p.addr = MakeAddr(0, 0);
    desc_.curPlayers = uint32_t(players_.size());
    // Sent at once, so the others hear from their new host without waiting for the next period.
    SendRoster();
  } else {
    hostAddr_ = best->addr;
    // Gives the new host a full time-out before it can be found silent in turn.
    hostHeard_ = now;
  }
}

// A member takes the host's list: the host's own entry has no address (it is the sender's).
void HostNetSession::SetRoster(const uint8_t* p, uint32_t count, int64_t now) {
  std::vector<Player> next;
  for (uint32_t i = 0; i < count; ++i) {
    WirePlayer w;
    std::memcpy(&w, p + i * sizeof w, sizeof w);
    if (w.id == 0) continue;
    sockaddr_in a = w.ip == 0 && w.port == 0 ? hostAddr_ : MakeAddr(w.ip, w.port);
    next.push_back({w.id, a, now, w.key});
  }
  for (size_t i = players_.size(); i-- > 0;) {
    bool kept = false;
    for (const Player& q : next) kept = kept || q.id == players_[i].id;
    if (!kept) DropPlayer(i);
  }
  for (const Player& q : next) {
    bool had = false;
    for (Player& p2 : players_)
      if (p2.id == q.id) {
        // lastHeard is left alone: being on the host's list does not show that we hear that player
        // ourselves.
        p2.addr = q.addr;
        p2.key = q.key;
        had = true;
      }
    if (!had) {
      players_.push_back(q);
      if (q.id != myId_ && onSystem_) onSystem_(HostSysMsg::CreatePlayer, q.id);
    }
  }
}

// Deals with one datagram. Within the switch, break means badly formed and leads to the count at
// the end, while return means handled or dropped on purpose.
void HostNetSession::Handle(const uint8_t* p, uint32_t n, const sockaddr_in& from) {
  Head h;
  if (n < HeadSize) {
    stats.malformed += 1;
    return;
  }
  std::memcpy(&h, p, sizeof h);
  if (h.magic != Magic) {
    stats.malformed += 1;
    return;
  }
  const uint8_t* body = p + HeadSize;
  uint32_t len = n - HeadSize;
  int64_t now = NowMs();
  std::unique_lock guard(lock_);
  // False while a join is still waiting, since the role is None until the host's answer arrives.
  bool ours = role_ != Role::None && std::memcmp(h.instance, desc_.instance, 16) == 0;
  // Traffic of the session from a player's address counts only with that
  // player's key: anyone can put a player's address on a datagram.
  Player* sender = nullptr;
  if (ours && h.kind >= kRoster && h.kind <= kData) {
    sender = PlayerAt(from);
    if (sender && sender->key != h.key) {
      stats.forged += 1;
      return;
    }
    // Any session datagram with the right key counts as a sign of life, not just keep-alives.
    if (sender) sender->lastHeard = now;
  }
  switch (h.kind) {
    case kEnumReq: {
      if (len != 16) break;
      // Only a host answers a search, and only for the same application.
      if (role_ != Role::Host || std::memcmp(body, desc_.application, 16) != 0) return;
      uint8_t msg[HeadSize + sizeof(WireDesc)];
      FillHead(msg, kEnumReply, desc_.instance);
      WireDesc d{};
      std::memcpy(d.instance, desc_.instance, 16);
      std::memcpy(d.application, desc_.application, 16);
      d.maxPlayers = desc_.maxPlayers;
      d.curPlayers = uint32_t(players_.size());
      d.user1 = desc_.user1;
      d.user2 = desc_.user2;
      std::memcpy(d.name, desc_.name, sizeof d.name);
      std::memcpy(msg + HeadSize, &d, sizeof d);
      SendRaw(from, msg, sizeof msg, false);
      return;
    }
    case kEnumReply: {
      if (len != sizeof(WireDesc)) break;
      WireDesc d;
      std::memcpy(&d, body, sizeof d);
      HostSessionDesc s{};
      std::memcpy(s.instance, d.instance, 16);
      std::memcpy(s.application, d.application, 16);
      s.maxPlayers = d.maxPlayers;
      s.curPlayers = d.curPlayers;
      s.user1 = d.user1;
      s.user2 = d.user2;
      std::memcpy(s.name, d.name, sizeof s.name);
      // The name comes from the network and may lack its ending zero.
      s.name[sizeof s.name - 1] = 0;
      bool listed = false;
      for (size_t i = 0; i < known_.size(); ++i)
        if (std::memcmp(known_[i].instance, s.instance, 16) == 0) {
          known_[i] = s;
          foundAt_[i] = from;
          listed = true;
        }
      if (!listed) {
        if (known_.size() >= 64) {  // forget the oldest
          known_.erase(known_.begin());
          foundAt_.erase(foundAt_.begin());
        }
        known_.push_back(s);
        foundAt_.push_back(from);
      }
      // found_ holds the answers not yet taken, so a session that answers twice is updated there
      // and not listed twice.
      for (auto& f : found_)
        if (std::memcmp(f.instance, s.instance, 16) == 0) {
          f = s;
          return;
        }
      if (found_.size() < 64) found_.push_back(s);
      return;
    }
    case kJoinReq: {
      if (len != 4) break;
      if (!ours || role_ != Role::Host) return;
      uint32_t nonce = Get32(body);
      // A joiner whose answer got lost asks again; as it is already a player, it gets the same id
      // and key and no second place.
      Player* joiner = PlayerAt(from);
      uint8_t msg[HeadSize + 8 + 4 + MaxPlayers * sizeof(WirePlayer)];
      if (!joiner) {
        if (players_.size() >= desc_.maxPlayers) {
          FillHead(msg, kJoinNak, desc_.instance, myKey_);
          Put32(msg + HeadSize, nonce);
          SendRaw(from, msg, HeadSize + 4, false);
          return;
        }
        players_.push_back({NewPlayerId(), from, now, NewKey()});
        desc_.curPlayers = uint32_t(players_.size());
        joiner = &players_.back();
        if (onSystem_) onSystem_(HostSysMsg::CreatePlayer, joiner->id);
        // This reaches the joiner too, but it ignores rosters until its answer has come.
        SendRoster();
      }
      // The answer goes to the joiner's address alone: only it learns its key.
      FillHead(msg, kJoinAck, desc_.instance, myKey_);
      // The answer holds the nonce, the new id, the count and then the entries, which start at
      // byte 12.
      Put32(msg + HeadSize, nonce);
      Put32(msg + HeadSize + 4, joiner->id);
      uint32_t cnt = uint32_t(players_.size());
      Put32(msg + HeadSize + 8, cnt);
      for (uint32_t i = 0; i < cnt; ++i) {
        const Player& q = players_[i];
        WirePlayer w = ToWire(q.id, q.id == myId_ ? MakeAddr(0, 0) : q.addr, q.key);
        std::memcpy(msg + HeadSize + 12 + i * sizeof w, &w, sizeof w);
      }
      SendRaw(from, msg, HeadSize + 12 + cnt * sizeof(WirePlayer), false);
      return;
    }
    case kJoinAck:
    case kJoinNak: {
      // The nonce, address and instance must all match, so a late answer to an earlier join is
      // ignored.
      if (len < 4 || joinNonce_ == 0 || Get32(body) != joinNonce_ || !SameAddr(from, hostAddr_) ||
          std::memcmp(h.instance, desc_.instance, 16) != 0)
        return;
      if (h.kind == kJoinNak) {
        joinAnswer_ = -1;
      } else {
        if (len < 12) break;
        uint32_t cnt = Get32(body + 8);
        // The length must fit exactly: 3 players need 12 + 3 * 18 = 66 bytes. The limit on cnt
        // comes first and keeps the product small.
        if (cnt > MaxPlayers || len != 12 + cnt * sizeof(WirePlayer)) break;
        uint32_t id = Get32(body + 4);
        // The joiner's key is not sent apart; it is in the roster entry with its id.
        uint64_t key = 0;
        for (uint32_t i = 0; i < cnt; ++i) {
          WirePlayer w;
          std::memcpy(&w, body + 12 + i * sizeof w, sizeof w);
          if (w.id == id) key = w.key;
        }
        if (id == 0 || key == 0) break;
        role_ = Role::Member;
        // Set before SetRoster, which compares against myId_ so as not to announce us to
        // ourselves.
        myId_ = id;
        myKey_ = key;
        hostHeard_ = now;
        SetRoster(body + 12, cnt, now);
        joinAnswer_ = 1;
      }
      // Stops Periodic from asking again. The lock is released before the notification so that the
      // woken Join can take it at once.
      joinNonce_ = 0;
      guard.unlock();
      joined_.notify_all();
      return;
    }
    case kRoster: {
      if (!ours || !sender) return;
      if (len < 4) break;
      uint32_t cnt = Get32(body);
      if (cnt > MaxPlayers || len != 4 + cnt * sizeof(WirePlayer)) break;
      if (role_ == Role::Host) {
        // Two hosts after a split: the lower id goes on hosting.
        if (!migrate_ || int32_t(sender->id) > int32_t(myId_)) return;
        role_ = Role::Member;
        hostAddr_ = from;
        stats.hostChanges += 1;
      }
      if (role_ != Role::Member || !SameAddr(from, hostAddr_)) return;
      hostHeard_ = now;
      SetRoster(body + 4, cnt, now);
      return;
    }
    case kKeepAlive:
    case kLeave: {
      if (!ours) return;
      if (!sender) {
        stats.strangers += 1;
        return;
      }
      if (h.kind == kKeepAlive) {
        if (role_ == Role::Member && SameAddr(from, hostAddr_)) hostHeard_ = now;
        return;
      }
      if (role_ == Role::Host) {
        for (size_t i = 0; i < players_.size(); ++i)
          if (&players_[i] == sender) {
            DropPlayer(i);
            break;
          }
        // Tells the remaining members at once that the player is gone.
        SendRoster();
      } else if (role_ == Role::Member) {
        if (SameAddr(from, hostAddr_)) {
          LoseHost(now);
        } else {
          // LoseHost drops those silent for more than timeoutMs, and this makes the silence
          // timeoutMs + 1.
          sender->lastHeard = now - config_.timeoutMs - 1;  // gone if the host goes now too
        }
      }
      return;
    }
    case kData: {
      if (len < 4) break;
      if (!ours) {
        stats.strangers += 1;
        return;
      }
      uint32_t to = Get32(body);
      if (to != 0 && to != myId_) return;
      // The sender is the player at the datagram's address, whatever it claims.
      if (role_ == Role::Member && SameAddr(from, hostAddr_)) hostHeard_ = now;
      if (!sender) {
        stats.strangers += 1;
        return;
      }
      // Copied while the lock is held, as sender may be stale once it is released.
      uint32_t fromId = sender->id;
      stats.received += 1;
      // The message callback runs without the lock, so it may call Send. The data lies in the
      // receive buffer and must be used or copied before the callback returns.
      guard.unlock();
      if (onMessage_) onMessage_(fromId, body + 4, len - 4);
      return;
    }
    default:
      break;
  }
  stats.malformed += 1;
}

// Does the timed work: held datagrams and join requests when each is due, and keep-alives and
// time-outs every keepAliveMs.
void HostNetSession::Periodic(int64_t now) {
  std::lock_guard guard(lock_);
  for (size_t i = 0; i < held_.size();) {
    if (held_[i].due <= now) {
      sendto(fd_, held_[i].bytes.data(), held_[i].bytes.size(), 0,
             reinterpret_cast<const sockaddr*>(&held_[i].to), sizeof held_[i].to);
      held_.erase(held_.begin() + long(i));
    } else {
      ++i;
    }
  }
  if (joinNonce_ != 0 && now >= joinNextAsk_) {
    if (now >= joinUntil_) {  // no answer: the join is over
      joinNonce_ = 0;
      role_ = Role::None;
      // Wakes a waiting Join, which sees the cleared nonce and returns false.
      joined_.notify_all();
    } else {
      // Asks again every 100 ms until joinUntil_, in case a request or its answer is lost.
      joinNextAsk_ = now + 100;
      uint8_t msg[HeadSize + 4];
      FillHead(msg, kJoinReq, desc_.instance);
      Put32(msg + HeadSize, joinNonce_);
      SendRaw(hostAddr_, msg, sizeof msg, false);
    }
  }
  if (now < nextPeriodic_) return;
  nextPeriodic_ = now + config_.keepAliveMs;
  if (role_ == Role::Host) {
    // Backwards, since DropPlayer takes entries out of the list.
    for (size_t i = players_.size(); i-- > 0;)
      if (players_[i].id != myId_ && now - players_[i].lastHeard > config_.timeoutMs) DropPlayer(i);
    SendRoster();
  } else if (role_ == Role::Member) {
    if (now - hostHeard_ > config_.timeoutMs) {
      LoseHost(now);
      // We may have become host, which has already sent a roster, or have lost the session;
      // neither sends keep-alives now.
      if (role_ != Role::Member) return;
    }
    SendKeepAlives();
  }
}

void HostNetSession::Thread() {
  uint8_t buf[2048];
  while (!stop_) {
    int64_t now = NowMs();
    int64_t wait;
    {
      std::lock_guard guard(lock_);
      // Sleeps until the earliest of the next period, held datagram or join request. A time
      // already past gives a negative wait, which becomes 0.
      wait = nextPeriodic_ - now;
      for (const Held& h : held_) wait = std::min(wait, h.due - now);
      if (joinNonce_ != 0) wait = std::min(wait, joinNextAsk_ - now);
    }
    if (wait < 0) wait = 0;
    if (wait > config_.keepAliveMs) wait = config_.keepAliveMs;
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
    poll(fds, 2, int(wait));
    if (fds[1].revents & POLLIN) {
      // Reading sets the event counter back to 0; otherwise poll would return at once every time.
      uint64_t v;
      (void)!read(wake_, &v, sizeof v);
    }
    // Empties the socket before the timed work, so signs of life already queued count before
    // anyone is found silent.
    for (;;) {
      sockaddr_in from{};
      socklen_t flen = sizeof from;
      // MSG_TRUNC makes n the datagram's true length even when it is longer than buf, so the size
      // test below catches it.
      ssize_t n = recvfrom(fd_, buf, sizeof buf, MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &flen);
      if (n < 0) break;  // drained (or a transient error: the next wake-up tries again)
      if (uint32_t(n) > MaxDatagram) {
        stats.oversize += 1;  // taken off the queue and dropped, so the ones behind it still come
        continue;
      }
      Handle(buf, uint32_t(n), from);
    }
    Periodic(NowMs());
  }
}
