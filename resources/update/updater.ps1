# Replaces the installed application with a new build. The application fills in the values below
# and starts the script as a process of its own. Keep this file plain ASCII.
#
# Phase A, while the application runs: build and verify a complete copy beside the installation,
#   then write the ready marker.
# Phase B, once it has ended: swap the folders, renew the shortcuts and start the new version, or
#   roll back.
#
# Exit code 0: updated. 10: nothing was changed. 20: phase B failed and was rolled back.
$ErrorActionPreference = 'Stop'

$AppName = __APP_NAME__
$ShortcutName = __SHORTCUT_NAME__
$IconName = __ICON_NAME__
$Install = __INSTALL__
$Source = __SOURCE__
$Stage = __STAGE__
$Previous = __PREVIOUS__
$Exe = __EXE__
$Expected = __EXPECTED__
$AppPid = __PID__
$ReadyMarker = __READY__
$FailedMarker = __FAILED__
$LogFile = __LOG__
$Zip = __ZIP__
$Extract = __EXTRACT__
$TaskName = __TASK_NAME__
$CancelMarker = __CANCEL__

$InstalledExe = Join-Path $Install $Exe
$OldMoved = $false
$NewProcess = $null

function Log([string]$Text) {
    $line = (Get-Date).ToString('yyyy-MM-dd HH:mm:ss.fff', [Globalization.CultureInfo]::InvariantCulture) + '  ' + $Text
    Write-Host $line
    # A log that another program has locked must not stop a rollback halfway.
    try {
        Add-Content -LiteralPath $LogFile -Value $line -Encoding UTF8
    } catch {
    }
}

function Write-Failure([string]$Message) {
    Log $Message
    try {
        Set-Content -LiteralPath $FailedMarker -Value $Message -Encoding UTF8
    } catch {
    }
}

function Remove-Folder([string]$Path) {
    if (Test-Path -LiteralPath $Path) {
        Remove-Item -LiteralPath $Path -Recurse -Force
    }
}

# One rename, which happens whole or not at all. Move-Item falls back to moving file by file when
# the folder is in use, and would leave half an installation behind.
function Move-Folder([string]$From, [string]$To) {
    [IO.Directory]::Move($From, $To)
}

function Get-AppVersion([string]$Path) {
    $version = [string](Get-Item -LiteralPath $Path).VersionInfo.FileVersion
    return $version.Trim()
}

function Write-AppShortcuts {
    if (-not (Test-Path -LiteralPath $InstalledExe)) {
        throw "Kan inte skapa genvagar: $InstalledExe saknas."
    }
    $icon = Join-Path $Install $IconName
    if (-not (Test-Path -LiteralPath $icon)) {
        $icon = $InstalledExe
    }
    $shell = New-Object -ComObject WScript.Shell
    foreach ($name in @('DesktopDirectory', 'Programs')) {
        $folder = [Environment]::GetFolderPath($name, 'DoNotVerify')
        [IO.Directory]::CreateDirectory($folder) | Out-Null
        $shortcut = $shell.CreateShortcut((Join-Path $folder ($ShortcutName + '.lnk')))
        $shortcut.TargetPath = $InstalledExe
        $shortcut.WorkingDirectory = $Install
        $shortcut.Description = $AppName
        $shortcut.IconLocation = $icon + ',0'
        $shortcut.Save()
    }
}

function Start-InstalledApp {
    if (-not (Test-Path -LiteralPath $InstalledExe)) {
        return $null
    }
    # Start-Process would read brackets in the folder's name as a wildcard.
    $start = New-Object Diagnostics.ProcessStartInfo
    $start.FileName = $InstalledExe
    $start.WorkingDirectory = $Install
    $start.UseShellExecute = $true
    return [Diagnostics.Process]::Start($start)
}

function Test-AppRunning {
    return $null -ne (Get-Process -Id $AppPid -ErrorAction SilentlyContinue)
}

# The application writes the cancel marker when it has stopped waiting and told the user that
# nothing was changed.
function Exit-IfCancelled {
    if (Test-Path -LiteralPath $CancelMarker) {
        Log 'AVBRUTEN: huvudappen vantar inte langre. Inget har andrats.'
        Remove-Item -LiteralPath $Stage -Recurse -Force -ErrorAction SilentlyContinue
        exit 10
    }
}

function Build-Stage {
    $sourceExe = Join-Path $Source $Exe
    if (-not (Test-Path -LiteralPath $sourceExe)) {
        throw "Kallpaketet saknar $Exe."
    }
    $version = Get-AppVersion $sourceExe
    Log "Kallans FileVersion: $version"
    if ($version -ne $Expected) {
        throw "Fel version i paketet. Forvantad $Expected, hittade $version."
    }

    Remove-Folder $Stage
    [IO.Directory]::CreateDirectory($Stage) | Out-Null
    foreach ($item in @(Get-ChildItem -LiteralPath $Source -Force)) {
        Copy-Item -LiteralPath $item.FullName -Destination $Stage -Recurse -Force
    }
    if (Test-Path -LiteralPath $Install) {
        foreach ($file in @(Get-ChildItem -LiteralPath $Install -File -ErrorAction SilentlyContinue)) {
            # The video library is not in the package: the user has put it beside the program.
            $isOwnVideoLibrary = ($file.Name -like '*mpv*.dll') -and -not (Test-Path -LiteralPath (Join-Path $Stage $file.Name))
            if (($file.Name -like 'AVINSTALLERA_*.bat') -or $isOwnVideoLibrary) {
                Copy-Item -LiteralPath $file.FullName -Destination $Stage -Force
            }
        }
    }

    $stagedExe = Join-Path $Stage $Exe
    if (-not (Test-Path -LiteralPath $stagedExe)) {
        throw "Staging saknar $Exe efter kopiering."
    }
    $version = Get-AppVersion $stagedExe
    Log "Staging FileVersion: $version"
    if ($version -ne $Expected) {
        throw "Staging har fel version. Forvantad $Expected, hittade $version."
    }
}

function Wait-AppClosed {
    $deadline = (Get-Date).AddSeconds(45)
    while ((Test-AppRunning) -and ((Get-Date) -lt $deadline)) {
        Exit-IfCancelled
        Start-Sleep -Milliseconds 200
    }
    Exit-IfCancelled
    if (Test-AppRunning) {
        Log "Huvudappen stangde inte inom 45 s. Stoppar endast ursprungligt PID $AppPid."
        Stop-Process -Id $AppPid -Force
        Start-Sleep -Milliseconds 800
    }
    if (Test-AppRunning) {
        throw 'Den gamla app-processen kunde inte stangas.'
    }
    Log 'Ursprunglig app-process ar stangd.'
}

function Stop-OtherInstances {
    $processName = [IO.Path]::GetFileNameWithoutExtension($Exe)
    $installedPath = [IO.Path]::GetFullPath($InstalledExe)
    foreach ($process in @(Get-Process -Name $processName -ErrorAction SilentlyContinue)) {
        try {
            if ([IO.Path]::GetFullPath($process.Path) -ieq $installedPath) {
                Log "Stoppar kvarvarande process PID $($process.Id) fran installationsmappen."
                Stop-Process -Id $process.Id -Force
            }
        } catch {
            Log "VARNING: kunde inte kontrollera/stoppa PID $($process.Id): $($_.Exception.Message)"
        }
    }
    Start-Sleep -Milliseconds 500
}

function Switch-Installation {
    Remove-Folder $Previous
    if (-not (Test-Path -LiteralPath $Install)) {
        throw "Installationsmappen saknas precis fore byte: $Install"
    }
    Move-Folder $Install $Previous
    $script:OldMoved = $true
    Log 'Foregaende installation flyttad till rollback-mappen.'
    Move-Folder $Stage $Install
    Log 'Ny installation aktiverad.'

    if (-not (Test-Path -LiteralPath $InstalledExe)) {
        throw "Ny installation saknar $Exe."
    }
    $version = Get-AppVersion $InstalledExe
    Log "Installerad FileVersion: $version"
    if ($version -ne $Expected) {
        throw "Installerad version ar $version, forvantade $Expected."
    }
}

function Update-IconCache {
    try {
        $tool = Join-Path $env:WINDIR 'System32\ie4uinit.exe'
        if (Test-Path -LiteralPath $tool) {
            Start-Process -FilePath $tool -ArgumentList '-show' -WindowStyle Hidden
        }
    } catch {
        Log "VARNING: ikoncache kunde inte uppdateras: $($_.Exception.Message)"
    }
}

function Start-NewVersion {
    $script:NewProcess = Start-InstalledApp
    if ($null -eq $NewProcess) {
        throw 'Den nya appen kunde inte startas.'
    }
    Log "Ny app startad med PID $($NewProcess.Id)."
    Start-Sleep -Seconds 3
    if ($NewProcess.HasExited) {
        throw "Den nya appen avslutades direkt efter start (ExitCode $($NewProcess.ExitCode))."
    }
}

function Remove-Leftovers {
    foreach ($path in @($Zip, $Extract, $ReadyMarker, $FailedMarker)) {
        try {
            Remove-Item -LiteralPath $path -Recurse -Force -ErrorAction SilentlyContinue
        } catch {
        }
    }
}

function Restore-PreviousVersion {
    try {
        if (($null -ne $NewProcess) -and -not $NewProcess.HasExited) {
            Stop-Process -Id $NewProcess.Id -Force
            Start-Sleep -Milliseconds 500
        }
    } catch {
    }

    if ($OldMoved) {
        try {
            Remove-Folder $Install
            if (Test-Path -LiteralPath $Previous) {
                Move-Folder $Previous $Install
                Log 'ROLLBACK: foregaende installation aterstalld.'
            }
        } catch {
            Log "KRITISKT: rollback misslyckades: $($_.Exception.Message)"
        }
    }

    try {
        if (Test-Path -LiteralPath $InstalledExe) {
            Write-AppShortcuts
            $process = Start-InstalledApp
            if ($null -ne $process) {
                Log "Foregaende app startad igen med PID $($process.Id)."
            }
        }
    } catch {
        Log "VARNING: kunde inte starta foregaende app: $($_.Exception.Message)"
    }
}

function Show-Failure {
    $rule = '=' * 60
    Write-Host ''
    Write-Host $rule
    Write-Host '  UPPDATERINGEN MISSLYCKADES'
    Write-Host $rule
    Write-Host ''
    Write-Host 'Foregaende version har aterstallts om det var mojligt.'
    Write-Host "Logg: $LogFile"
    Write-Host ''
    try {
        Start-Process -FilePath 'notepad.exe' -ArgumentList ('"' + $LogFile + '"')
    } catch {
    }
}

# A launcher that timed out may have started this script all the same, and then it is started twice.
$OnlyUpdater = New-Object Threading.Mutex($false, $TaskName)
if (-not $OnlyUpdater.WaitOne(0)) {
    exit 10
}

Set-Content -LiteralPath $LogFile -Value "$AppName Windows Updater 2.0" -Encoding UTF8
Log "Updater startad. Forvantad version: $Expected"
Log "Kalla: $Source"
Log "Installation: $Install"
Log "Staging: $Stage"
Log "Rollback: $Previous"

try {
    Unregister-ScheduledTask -TaskName $TaskName -Confirm:$false -ErrorAction SilentlyContinue
} catch {
}

# Phase A
try {
    Build-Stage
    Set-Content -LiteralPath $ReadyMarker -Value 'READY' -Encoding ASCII
    Log 'READY: staging ar verifierad. Huvudappen kan stangas.'
} catch {
    Write-Failure "FORBEREDELSEFEL: $($_.Exception.Message)"
    exit 10
}

Exit-IfCancelled

# Phase B
try {
    Wait-AppClosed
    Stop-OtherInstances
    Switch-Installation
    Write-AppShortcuts
    Log 'Genvagar verifierade.'
    Update-IconCache
    Start-NewVersion
    Log "UPPDATERING KLAR: $AppName $Expected"
    Log "Rollback-kopia behalls tills nasta lyckade uppdatering: $Previous"
    Remove-Leftovers
    exit 0
} catch {
    Write-Failure "UPPDATERINGSFEL: $($_.Exception.Message)"
    Restore-PreviousVersion
    Show-Failure
    exit 20
}
