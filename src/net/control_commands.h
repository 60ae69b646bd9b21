// Executors of the commands that control the game rather than the world:
// the marker, pull-out and node removal, pause, server change, readiness,
// view, team change, cheats, complaints, desynchronisation, speed, the end
// of a player's game and chat. DoCommands has read the whole command and
// run its row's checks before it calls one of these.
#pragma once

struct Command;

void DoAdvanceSync(const Command& c);       // the synchronisation marker
void DoReqPullout(const Command& c);        // a team's computer is to leave
void DoConfirmPullout(const Command& c);    // the team becomes a computer team
void DoKillNode(const Command& c);          // removes the team's computer from the node table
void DoMainPause(const Command& c);         // pauses or resumes the game
void DoChangeServer(const Command& c);      // orders a server change to the next human team
void DoSignalReady(const Command& c);       // a team is ready to play
void DoSetView(const Command& c);           // moves the map view
void DoChangeTeam(const Command& c);        // moves a human player to the next computer team
void DoSetCheat(const Command& c);          // sets the cheat mask
void DoIgnoreComplaints(const Command& c);  // sets fIgnoreComplaints
void DoOutOfSync(const Command& c);         // a computer found it is out of step: save slot 9
void DoNewTeam(const Command& c);           // changes nothing
void DoRunFrom(const Command& c);           // the team whose computer sent the commands after it
void DoAdjustSpeed(const Command& c);       // sets the game speed
void DoEndGameForPlayer(const Command& c);  // ends one team's game
void DoSendMessage(const Command& c);       // a chat message

// A new game: no team's departure has been told yet.
void ResetDeparturesTold();
