/* A session manager of the tests' own, speaking XSMP through libSM as xsm and the desktops'
   session managers do: it takes one client, asks it to save itself, prints the restart style
   the client asks for ("RestartStyleHint=N": 0 if running, 1 anyway, 2 immediately, 3 never)
   and ends; after SECONDS (20 unless given) without an answer it prints "RestartStyleHint=none".

     sessionmanager ADDRESS_FILE [SECONDS]    (writes the value for SESSION_MANAGER there, then serves) */

#include <X11/ICE/ICElib.h>
#include <X11/ICE/ICEutil.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* The value of the last SmRestartStyleHint property received. A hint is read from an unsigned
   char, so -1 can't come from a client and marks that none was given. */
static int hint = -1;
/* Set by the callbacks and by main when the connection breaks; it ends main's loop at the next
   test of its condition. */
static int finished = 0;

/* Accepts a client whether or not it brings an id from an earlier session, and gives it a fresh
   one. The save request goes out right after the reply, since a client must have its id before it
   can be asked to save. */
static Status RegisterClient(SmsConn connection, SmPointer data, char* previousId)
{
    (void)data;
    free(previousId);
    char* id = SmsGenerateClientID(connection);
    SmsRegisterClientReply(connection, id);
    free(id);
    SmsSaveYourself(connection, SmSaveLocal, False, SmInteractStyleNone, False);
    return 1;
}

/* The callback owns the array and the properties in it, so it frees both. The hint's byte is
   copied out before its property is freed, and a property without values is passed over. A later
   hint replaces an earlier one. */
static void SetProperties(SmsConn connection, SmPointer data, int count, SmProp** properties)
{
    (void)connection;
    (void)data;
    for (int i = 0; i < count; ++i) {
        if (strcmp(properties[i]->name, SmRestartStyleHint) == 0 && properties[i]->num_vals > 0)
            hint = *(unsigned char*)properties[i]->vals[0].value;
        SmFreeProperty(properties[i]);
    }
    free(properties);
}

static void SaveYourselfDone(SmsConn connection, SmPointer data, Bool success)
{
    (void)connection;
    (void)data;
    (void)success;
    finished = 1;
}

/* A client that leaves without reporting its save done also ends the wait; a hint it set before
   that is still printed. */
static void CloseConnection(SmsConn connection, SmPointer data, int count, char** reasons)
{
    (void)data;
    SmFreeReasons(count, reasons);
    SmsCleanUp(connection);
    finished = 1;
}

/* What else a client may send: answered as a session manager that does not take part would. */
static void InteractRequest(SmsConn connection, SmPointer data, int dialogType)
{
    (void)data;
    (void)dialogType;
    SmsInteract(connection);
}
static void InteractDone(SmsConn connection, SmPointer data, Bool cancel)
{
    (void)connection;
    (void)data;
    (void)cancel;
}
static void SaveYourselfRequest(SmsConn connection, SmPointer data, int type, Bool shutdown, int style, Bool fast,
                                Bool global)
{
    (void)connection;
    (void)data;
    (void)type;
    (void)shutdown;
    (void)style;
    (void)fast;
    (void)global;
}
static void SaveYourselfPhase2Request(SmsConn connection, SmPointer data)
{
    (void)data;
    /* Granted at once: there are no other clients whose first phase would have to end before. */
    SmsSaveYourselfPhase2(connection);
}
static void DeleteProperties(SmsConn connection, SmPointer data, int count, char** names)
{
    (void)connection;
    (void)data;
    for (int i = 0; i < count; ++i)
        free(names[i]);
    free(names);
}
static void GetProperties(SmsConn connection, SmPointer data)
{
    (void)data;
    /* Nothing is stored beyond the hint, so the reply is an empty list; without a reply the client
       would go on waiting. */
    SmsReturnProperties(connection, 0, NULL);
}

static Status NewClient(SmsConn connection, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks,
                        char** failure)
{
    (void)connection;
    (void)data;
    (void)failure;
    /* Clearing leaves each manager_data null. The callbacks therefore ignore their data argument
       and share the file's static variables. */
    memset(callbacks, 0, sizeof *callbacks);
    callbacks->register_client.callback = RegisterClient;
    callbacks->set_properties.callback = SetProperties;
    callbacks->save_yourself_done.callback = SaveYourselfDone;
    callbacks->close_connection.callback = CloseConnection;
    callbacks->interact_request.callback = InteractRequest;
    callbacks->interact_done.callback = InteractDone;
    callbacks->save_yourself_request.callback = SaveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = SaveYourselfPhase2Request;
    callbacks->delete_properties.callback = DeleteProperties;
    callbacks->get_properties.callback = GetProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
            SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
            SmsGetPropertiesProcMask;
    return 1;
}

/* Accepts each host, so that a client of the tests needs no authentication data. It serves both
   libSM and the listening sockets. */
static Bool AnyHost(char* host)
{
    (void)host;
    return True;
}

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
        return 2;
    /* Text that is no number gives 0: the loop then never runs and "none" is printed at once. */
    const int seconds = argc == 3 ? atoi(argv[2]) : 20;
    char error[256];
    int count = 0;
    IceListenObj* listeners = NULL;
    if (!SmsInitialize("tests", "1", NewClient, NULL, AnyHost, sizeof error, error) ||
        !IceListenForConnections(&count, &listeners, sizeof error, error) || count == 0) {
        fprintf(stderr, "sessionmanager: %s\n", error);
        return 1;
    }
    for (int i = 0; i < count; ++i)
        IceSetHostBasedAuthProc(listeners[i], AnyHost);
    /* Written only once the sockets listen, so a client that reads the address can connect
       already. */
    FILE* address = fopen(argv[1], "w");
    if (!address)
        return 1;
    char* ids = IceComposeNetworkIdList(count, listeners);
    fprintf(address, "%s", ids);
    free(ids);
    fclose(address);

    IceConn client = NULL;
    const time_t end = time(NULL) + seconds;
    while (!finished && time(NULL) < end) {
        /* Listeners come first and the client last: with two listeners, the client is fds[2] and n
           is 3. */
        struct pollfd fds[16];
        int n = 0;
        for (int i = 0; i < count && n < 15; ++i)
            fds[n++] = (struct pollfd){IceGetListenConnectionNumber(listeners[i]), POLLIN, 0};
        if (client)
            fds[n++] = (struct pollfd){IceConnectionNumber(client), POLLIN, 0};
        /* The 200 ms limit brings the loop back to its deadline even when nothing arrives. */
        if (poll(fds, (nfds_t)n, 200) <= 0)
            continue;
        for (int i = 0; i < count; ++i)
            if (fds[i].revents & POLLIN) {
                IceAcceptStatus status;
                IceConn accepted = IceAcceptConnection(listeners[i], &status);
                if (accepted && status == IceAcceptSuccess) {
                    /* The ICE handshake takes several messages, so they are processed here until
                       the connection is accepted or fails. */
                    while (IceConnectionStatus(accepted) == IceConnectPending)
                        if (IceProcessMessages(accepted, NULL, NULL) == IceProcessMessagesIOError)
                            break;
                    if (IceConnectionStatus(accepted) == IceConnectAccepted)
                        client = accepted;
                }
            }
        /* A client accepted in this round was not polled yet: n still equals count, and the last
           entry belongs to a listener. The callbacks above run from within IceProcessMessages. */
        if (client && n > count && (fds[n - 1].revents & (POLLIN | POLLHUP)))
            if (IceProcessMessages(client, NULL, NULL) == IceProcessMessagesIOError)
                finished = 1;
    }
    if (hint < 0)
        printf("RestartStyleHint=none\n");
    else
        printf("RestartStyleHint=%d\n", hint);
    fflush(stdout);  /* before anything at exit (a leak checker's report) can end the process */
    IceFreeListenObjs(count, listeners);
    return 0;
}
