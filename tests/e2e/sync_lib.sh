# Two Syncthing instances on this machine, each with a home of its own and
# one shared folder, that find each other only at explicit 127.0.0.1
# addresses (no global discovery, relays, NAT or local broadcasts).
#
#   sync_pair DIR_A DIR_B   makes the two configurations and starts both
#                           (B dials A; A waits for B)
#   sync_connected          true while A and B are connected
#   sync_pause / sync_resume  the link down and up again (both sides)
#   sync_idle               true when neither side has anything left to do

sync_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# sync_config HOME FOLDER LISTEN GUI PEER_ID PEER_PORT
sync_config()
{
    python3 - "$@" <<'PY'
import sys, xml.etree.ElementTree as ET
home, folder, listen, gui, peer, peer_port = sys.argv[1:]
path = home + "/config.xml"
tree = ET.parse(path)
root = tree.getroot()
me = root.find("device").get("id")
for key, value in {
    "listenAddress": "tcp://127.0.0.1:" + listen, "globalAnnounceEnabled": "false",
    "localAnnounceEnabled": "false", "relaysEnabled": "false", "natEnabled": "false",
    "startBrowser": "false", "urAccepted": "-1", "crashReportingEnabled": "false",
    "autoUpgradeIntervalH": "0", "reconnectionIntervalS": "1", "setLowPriority": "false",
}.items():
    root.find("options/" + key).text = value
root.find("gui/address").text = "127.0.0.1:" + gui
d = ET.SubElement(root, "device", id=peer, name="peer", compression="metadata")
# Without a port the peer is only waited for: one side dials, so the two
# never dial each other at once (Syncthing then may drop both connections
# and wait out a 20-second timeout before trying again).
ET.SubElement(d, "address").text = "tcp://127.0.0.1:" + peer_port if peer_port else "dynamic"
# The folder from the configuration's own defaults (conflict copies kept and
# the rest), with its place, a watcher that waits a second, and both devices.
import copy
f = copy.deepcopy(root.find("defaults/folder"))
f.attrib.update(id="kirimo", label="kirimo", path=folder, fsWatcherDelayS="1")
for d in f.findall("device"):
    f.remove(d)
ET.SubElement(f, "device", id=me)
ET.SubElement(f, "device", id=peer)
root.append(f)
tree.write(path)
print(root.find("gui/apikey").text)
PY
}

sync_pair()
{
    e2e_require_tools syncthing python3 curl
    local a=$1 b=$2 id_a id_b
    SYNC_A="$E2E_TMP/syncthing-a" SYNC_B="$E2E_TMP/syncthing-b"
    for h in "$SYNC_A" "$SYNC_B"; do
        syncthing generate --home="$h" --no-default-folder >/dev/null 2>&1 || e2e_fail "syncthing generate"
    done
    id_a=$(syncthing serve --home="$SYNC_A" --device-id) id_b=$(syncthing serve --home="$SYNC_B" --device-id)
    SYNC_ID_A=$id_a SYNC_ID_B=$id_b
    local la lb
    la=$(sync_port) lb=$(sync_port) SYNC_GUI_A=$(sync_port) SYNC_GUI_B=$(sync_port)
    mkdir -p "$a/.stfolder" "$b/.stfolder"
    SYNC_KEY_A=$(sync_config "$SYNC_A" "$a" "$la" "$SYNC_GUI_A" "$id_b" "")
    SYNC_KEY_B=$(sync_config "$SYNC_B" "$b" "$lb" "$SYNC_GUI_B" "$id_a" "$la")
    # A first, and B once A listens: B's first dial then finds A, instead of
    # both failing and waiting out the dialer's back-off.
    for side in A B; do
        local home=SYNC_$side
        STNODEFAULTFOLDER=1 STNOUPGRADE=1 syncthing serve --home="${!home}" --no-browser --no-restart \
            --logfile="${!home}/log" >/dev/null 2>&1 &
        e2e_own_pid $!
        e2e_wait_for "Syncthing $side to answer" "sync_api $side GET /rest/system/ping >/dev/null 2>&1" 60
    done
    e2e_wait_for "the two Syncthing instances to connect" sync_connected 60
}

# sync_api SIDE METHOD PATH
sync_api()
{
    local port=SYNC_GUI_$1 key=SYNC_KEY_$1
    curl -sf -X "$2" -H "X-API-Key: ${!key}" "http://127.0.0.1:${!port}$3"
}

sync_connected()
{
    sync_api A GET /rest/system/connections 2>/dev/null |
        python3 2>/dev/null -c 'import json,sys; c=json.load(sys.stdin)["connections"]; sys.exit(0 if any(v["connected"] for v in c.values()) else 1)'
}

sync_pause()
{
    sync_api A POST "/rest/system/pause?device=$SYNC_ID_B" >/dev/null
    sync_api B POST "/rest/system/pause?device=$SYNC_ID_A" >/dev/null
    e2e_wait_for "the link to go down" '! sync_connected'
}

# Both sides look at their folder now (the watcher's delay is not waited for),
# so that the other side's version, once it comes, meets a known local one.
sync_scan()
{
    sync_api A POST /rest/db/scan?folder=kirimo >/dev/null
    sync_api B POST /rest/db/scan?folder=kirimo >/dev/null
}

sync_resume()
{
    sync_api A POST "/rest/system/resume?device=$SYNC_ID_B" >/dev/null
    sync_api B POST "/rest/system/resume?device=$SYNC_ID_A" >/dev/null
    e2e_wait_for "the link to come up" sync_connected
}

# Neither side scanning, pulling or waiting for the other.
sync_idle()
{
    local side
    for side in A B; do
        sync_api $side GET /rest/db/status?folder=kirimo 2>/dev/null |
            python3 2>/dev/null -c 'import json,sys; s=json.load(sys.stdin); sys.exit(0 if s["state"]=="idle" and s["needTotalItems"]==0 else 1)' ||
            return 1
    done
    local peer
    for side in A B; do
        [ $side = A ] && peer=$SYNC_ID_B || peer=$SYNC_ID_A
        sync_api $side GET "/rest/db/completion?folder=kirimo&device=$peer" 2>/dev/null |
            python3 2>/dev/null -c 'import json,sys; sys.exit(0 if json.load(sys.stdin)["completion"]==100 else 1)' || return 1
    done
}
