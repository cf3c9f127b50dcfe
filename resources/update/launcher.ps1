# Starts the updater through a one-time scheduled task, so that it runs outside the application's
# process tree and outlives it. The application fills in the two values.
$ErrorActionPreference = 'Stop'

$TaskName = __TASK_NAME__
$Updater = __UPDATER__

try {
    $arguments = '-NoProfile -ExecutionPolicy Bypass -File "' + $Updater + '"'
    $action = New-ScheduledTaskAction -Execute 'powershell.exe' -Argument $arguments
    # The trigger never fires: the task is started at once, and the updater removes it.
    $trigger = New-ScheduledTaskTrigger -Once -At ((Get-Date).AddHours(1))
    # By default a task does not start on a laptop that runs on its battery. It also runs below
    # normal priority, which the restarted application would inherit; 4 is normal.
    $settings = New-ScheduledTaskSettingsSet -AllowStartIfOnBatteries -DontStopIfGoingOnBatteries -Priority 4
    Register-ScheduledTask -TaskName $TaskName -Action $action -Trigger $trigger -Settings $settings -Force | Out-Null
    Start-ScheduledTask -TaskName $TaskName
    exit 0
} catch {
    $failure = $_
    try {
        Unregister-ScheduledTask -TaskName $TaskName -Confirm:$false -ErrorAction SilentlyContinue
    } catch {
    }
    Write-Error $failure -ErrorAction Continue
    exit 1
}
