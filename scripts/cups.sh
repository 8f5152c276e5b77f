#!/usr/bin/env bash
# A private CUPS print server for the tests, with one cups-pdf queue made the default.
#
#   cups.sh start   start the server (needs root and the packages cups, printer-driver-cups-pdf)
#   cups.sh env     print the shell exports that point the tests at it (eval "$(cups.sh env)")
#   cups.sh stop    stop it and remove everything it made
#
# Everything lives in one temporary folder (configuration, spool, cache, state, logs, the
# server's unix socket and the PDF files cups-pdf writes), except the cups-pdf instance files
# /etc/cups/cups-pdf-<instance>{,-failing}.conf: cups-pdf reads its configuration from
# /etc/cups only.
# A queue whose device is cups-pdf:/<instance> uses that file, so the system's own
# cups-pdf.conf is never touched. The folder's path is kept in build/cups-server so that env
# and stop find it.
set -euo pipefail
cd "$(dirname "$0")/.."
STATE_FILE=$PWD/build/cups-server
QUEUE=ampernik-pdf
TIMEOUT=${CUPS_TIMEOUT:-30}

say() { echo "cups.sh: $*" >&2; }

find_ppd() {
    local ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
    if [ -f "$ppd" ]; then
        echo "$ppd"
        return
    fi
    # Elsewhere: the first cups-pdf model the server knows.
    lpinfo -m 2>/dev/null | grep -i 'cups-pdf' | head -n1 | cut -d' ' -f1
}

run_dir() {
    [ -f "$STATE_FILE" ] && cat "$STATE_FILE"
}

do_stop() {
    local dir
    dir=$(run_dir || true)
    [ -n "$dir" ] || return 0
    if [ -f "$dir/cupsd.pid" ]; then
        local pid
        pid=$(cat "$dir/cupsd.pid")
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            for _ in $(seq 1 50); do
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.1
            done
            kill -0 "$pid" 2>/dev/null && kill -9 "$pid" 2>/dev/null || true
        fi
    fi
    if [ -f "$dir/instance" ]; then
        rm -f "/etc/cups/cups-pdf-$(cat "$dir/instance").conf" \
            "/etc/cups/cups-pdf-$(cat "$dir/instance")-failing.conf"
    fi
    rm -rf "$dir"
    rm -f "$STATE_FILE"
}

do_start() {
    if [ "$(id -u)" -ne 0 ]; then
        say "not root: no private print server, the printer queue tests will be skipped"
        return 1
    fi
    local missing=()
    for tool in cupsd lpadmin lpstat cupsenable cupsaccept; do
        command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] || missing+=("$tool")
    done
    [ -x /usr/lib/cups/backend/cups-pdf ] || missing+=("cups-pdf backend")
    if [ ${#missing[@]} -gt 0 ]; then
        say "missing ${missing[*]} (packages cups, printer-driver-cups-pdf): no print server"
        return 1
    fi
    export PATH=$PATH:/usr/sbin
    do_stop  # a server left over from an interrupted run

    local dir
    dir=$(mktemp -d "${TMPDIR:-/tmp}/ampernik-cups.XXXXXX")
    mkdir -p build
    echo "$dir" >"$STATE_FILE"
    # The filters run as the unprivileged user lp: they must reach the spool and temp folders.
    chmod 755 "$dir"
    mkdir -p "$dir"/{etc/ppd,spool/tmp,cache,state,log,cups-pdf-spool,pdf}
    chmod 1777 "$dir/spool/tmp" "$dir/cups-pdf-spool"
    chmod 755 "$dir/pdf"
    local instance
    instance=ampernik-$(basename "$dir" | cut -d. -f2 | tr 'A-Z' 'a-z')
    echo "$instance" >"$dir/instance"

    cat >"$dir/etc/cups-files.conf" <<EOF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
SystemGroup root
User lp
Group lp
Sandboxing Relaxed
EOF
    cat >"$dir/etc/cupsd.conf" <<EOF
LogLevel info
Listen $dir/cups.sock
Browsing No
WebInterface No
DefaultAuthType None
JobRetryLimit 0
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
    # cups-pdf: every job as <title>-job_<id>.pdf in one folder of ours, so that a test finds
    # the file of the job it sent.
    cat >"/etc/cups/cups-pdf-$instance.conf" <<EOF
Out $dir/pdf
Spool $dir/cups-pdf-spool
AnonDirName $dir/pdf
UserUMask 0022
Grp root
Log $dir/log
LogType 3
EOF
    # A second instance whose every job fails: its output folder cannot be made.
    cat >"/etc/cups/cups-pdf-$instance-failing.conf" <<EOF
Out /proc/ampernik-nowhere
Spool $dir/cups-pdf-spool
Log $dir/log
EOF

    /usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
        >"$dir/log/cupsd.out" 2>&1 &
    echo $! >"$dir/cupsd.pid"
    export CUPS_SERVER=$dir/cups.sock
    local waited=0
    until lpstat -r 2>/dev/null | grep -q 'is running'; do
        if ! kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null; then
            say "cupsd ended at start:"
            cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null | tail -n 20 >&2
            do_stop
            return 1
        fi
        if [ "$waited" -ge $((TIMEOUT * 10)) ]; then
            say "cupsd does not answer after ${TIMEOUT}s"
            do_stop
            return 1
        fi
        sleep 0.1
        waited=$((waited + 1))
    done

    local ppd
    ppd=$(find_ppd)
    if [ -z "$ppd" ]; then
        say "no cups-pdf PPD found"
        do_stop
        return 1
    fi
    echo "$ppd" >"$dir/ppd"
    # The PDF reaches cups-pdf as PostScript. Ghostscript, the PostScript filter's default, turns
    # the fonts into Type 3 fonts without a text layer; poppler's cairo keeps TrueType fonts, so
    # the sheet's texts can be read back (letters outside Windows-1252 lose their mapping).
    if ! lpadmin -p "$QUEUE" -E -v "cups-pdf:/$instance" -P "$ppd" \
        -o printer-error-policy=abort-job -o pdftops-renderer-default=pdftocairo 2>"$dir/log/lpadmin" \
        || ! cupsenable "$QUEUE" || ! cupsaccept "$QUEUE" || ! lpadmin -d "$QUEUE"; then
        say "could not set up the queue $QUEUE:"
        grep -v deprecated "$dir/log/lpadmin" >&2 || true
        do_stop
        return 1
    fi
    if ! lpstat -d | grep -q "$QUEUE" || ! lpstat -p "$QUEUE" | grep -q enabled; then
        say "the queue $QUEUE is not the enabled default printer"
        do_stop
        return 1
    fi
    say "print server at $CUPS_SERVER, default queue $QUEUE (cups-pdf into $dir/pdf)"
}

do_env() {
    local dir
    dir=$(run_dir || true)
    if [ -z "$dir" ] || [ ! -S "$dir/cups.sock" ]; then
        say "no print server running"
        return 1
    fi
    # The tests read AMPERNIK_CUPS_*: the PDF folder, the devices of new queues (one that
    # prints, one whose jobs fail) and the PPD.
    echo "export CUPS_SERVER=$dir/cups.sock"
    # The queue is the server's default; LPDEST also overrides a default in the user's lpoptions.
    echo "export LPDEST=$QUEUE"
    echo "export AMPERNIK_CUPS_QUEUE=$QUEUE"
    echo "export AMPERNIK_CUPS_PDF_DIR=$dir/pdf"
    echo "export AMPERNIK_CUPS_DEVICE=cups-pdf:/$(cat "$dir/instance")"
    echo "export AMPERNIK_CUPS_FAILING_DEVICE=cups-pdf:/$(cat "$dir/instance")-failing"
    echo "export AMPERNIK_CUPS_PPD=$(cat "$dir/ppd")"
    echo "export AMPERNIK_CUPS_LOG=$dir/log"
}

case "${1:-}" in
    start) do_start ;;
    stop) do_stop ;;
    env) do_env ;;
    *)
        echo "usage: $0 start|stop|env" >&2
        exit 2
        ;;
esac
