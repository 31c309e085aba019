// The worker's events and its session class.
//
// The worker reports to the window only through events of one custom type,
// MyWorkerThreadEvent, told apart by their id. Six pre-built events serve as
// templates: a post copies one, sets the value it carries on the copy and
// queues it with wxPostEvent. Every event carries the id of the run that
// posted it, so the window can tell a stale event from the latest run's.
#pragma once

#include "BlueConfig.h"
#include "ComThread.h"

#include <wx/event.h>

#include <cstdint>
#include <memory>
#include <string>

class ZOR_ConfigMainFrame;

// Ids of the worker events. 3 and 7 are reserved: nothing is posted with them.
typedef enum {
    SER_ERR_EVT = 1,
    GAUGE_PROCESS_UPD_EVT = 2,
    LINK_CHECK_EVENT = 3,
    THREAD_END_EVT = 4,
    THREAD_MSG_EVT = 5,
    THREAD_GEN_EVT = 6,
    WIDGETS2CONFIG_EVT = 7,
    CONFIG2WIDGETS_EVT = 8,
} WorkerEvent_t;

// Id of the keep-alive timer (its event type is the timer's own).
typedef enum {
    TIMER_EVENT_ID = 7,
} TimerEvent_t;

extern const wxEventType MyWorkerThreadEvent;

// A worker event: a command event with the run's id and, for
// Config2WidgetsEvent, its own copy of the record read back. The integer
// value (GetInt) carries the result, the percentage, or the system's reason
// for a port that could not be opened.
class WorkerEvent : public wxCommandEvent {
public:
    explicit WorkerEvent(int id) : wxCommandEvent(MyWorkerThreadEvent, id) {}
    WorkerEvent(const WorkerEvent&) = default;
    wxEvent* Clone() const override { return new WorkerEvent(*this); }

    std::uint64_t runId = 0;
    std::shared_ptr<const EEConfig> record;
};

// The run id of a worker event (0 for an event that is not one).
std::uint64_t RunIdOf(const wxEvent& event);

// The pre-built events. They live from static initialisation to the end of
// the process and are never destroyed, so a worker that is still running
// when the process ends never copies a destroyed template.
extern WorkerEvent& SerialErrorPopupEvent;
extern WorkerEvent& GaugeProcessUpdateEvent;
extern WorkerEvent& ThreadEndEvent;
extern WorkerEvent& ThreadMsgEvent;
extern WorkerEvent& ThreadEvent;
extern WorkerEvent& Config2WidgetsEvent;

// Posts a copy of `prototype` to `window` with the run id and the value set.
void PostWorkerEvent(wxEvtHandler* window, const WorkerEvent& prototype, std::uint64_t runId, int value = 0,
                     std::shared_ptr<const EEConfig> record = nullptr);

// The window's session class: a ComThread that keeps its own copy of the
// device name and forwards the device link's progress to the window.
class SerCommunication : public ComThread {
public:
    SerCommunication(unsigned int baud, const std::string& device, ZOR_ConfigMainFrame* frame);
    void InformProgress_cb(int percent) override;

    ZOR_ConfigMainFrame* WidgetFrame;
};
